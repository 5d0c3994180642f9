#include <gtest/gtest.h>

#include "backends/headless/HeadlessBackend.hpp"

TEST(Smoke, AdvanceOneSecond) {
    vimble::HeadlessBackend b({});
    EXPECT_EQ(b.advance(vimble::Ms{1000}).count(), 1000);
}
