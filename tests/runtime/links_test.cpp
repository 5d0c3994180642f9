// Only web addresses reach the browser; anything else is refused and reported.
#include <gtest/gtest.h>

#include "tests/runtime/HeadlessFixture.hpp"

namespace vimble {
namespace {

TEST(Links, OnlyWebAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/terms", true},     {"http://example.org/", true},
        {"javascript:alert(1)", false},          {"file:///etc/passwd", false},
        {"ftp://example.org/", false},           {"", false},
        {"https://example.org/\nrm -rf", false}, {" https://example.org", false},
    };
    for (const auto& [url, opens] : cases) {
        test::HeadlessFixture f;
        testing::internal::CaptureStderr();
        EXPECT_EQ(f.runtime.openLink(url), opens) << url;
        const std::string said = testing::internal::GetCapturedStderr();
        int links = 0;
        for (const auto& e : f.backend.platform().takeEvents()) links += e["type"] == "link";
        EXPECT_EQ(links, opens ? 1 : 0) << url;
        EXPECT_EQ(said.empty(), opens) << url;
    }
}

}  // namespace
}  // namespace vimble
