// The window's game clock stands still while suspended and goes on from there afterwards.
#include <gtest/gtest.h>

#include "backends/sdl/WindowClock.hpp"

namespace vimble {
namespace {

TEST(WindowClock, StandsStillWhileSuspendedAndResumesWithoutAJump) {
    WindowClock clock(10'000);
    EXPECT_EQ(clock.gameTime(10'500), Ms{500});
    clock.suspend(11'000);
    EXPECT_TRUE(clock.suspended());
    EXPECT_EQ(clock.gameTime(31'000), Ms{1000}) << "twenty seconds away count for nothing";
    clock.suspend(32'000);  // a second notice of the same absence changes nothing
    EXPECT_EQ(clock.resume(31'000), Ms{20'000});
    EXPECT_EQ(clock.gameTime(31'000), Ms{1000});
    EXPECT_EQ(clock.gameTime(31'250), Ms{1250});
    EXPECT_EQ(clock.resume(32'000), Ms{0}) << "not suspended";
    clock.suspend(32'000);
    clock.resume(33'000);
    EXPECT_EQ(clock.gameTime(34'000), Ms{3000}) << "every absence is left out";
}

}  // namespace
}  // namespace vimble
