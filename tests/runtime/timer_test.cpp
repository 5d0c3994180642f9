// The repeating timer: tick numbers, repeat count, endless timers and stopping from inside a tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runtime/HeadlessFixture.hpp"

namespace vimble::test {
namespace {

struct TimerCase {
    std::string name;
    int intervalMs;
    int repeatCount;
    int stopInTick;  // 0: never stopped
    int runMs;
    std::vector<long> expectedTickTimes;
    int expectedCompletions;
};

class RepeatingTimer : public HeadlessTableTest<TimerCase> {};

TEST_P(RepeatingTimer, TicksAreNumberedFromOneAndCompleteOnceAfterTheLast) {
    const TimerCase& c = GetParam();
    std::vector<int> ticks;
    std::vector<long> tickTimes;
    int completions = 0;
    TimerHandle timer{};
    timer = motion.startTimer(
        Ms{c.intervalMs}, c.repeatCount,
        [&](int n) {
            ticks.push_back(n);
            tickTimes.push_back(static_cast<long>(runtime.now().count()));
            if (n == c.stopInTick) motion.stop(timer);
        },
        [&] { ++completions; });
    backend.advance(Ms{c.runMs});
    std::vector<int> numbered;
    for (size_t i = 1; i <= tickTimes.size(); ++i) numbered.push_back(static_cast<int>(i));
    EXPECT_EQ(ticks, numbered);
    EXPECT_EQ(tickTimes, c.expectedTickTimes);
    EXPECT_EQ(completions, c.expectedCompletions);
    EXPECT_EQ(motion.running(timer), c.repeatCount == 0 && c.stopInTick == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatingTimer,
                         ::testing::Values(
                             // The boot timer: 300 ms, two ticks.
                             TimerCase{"bootTimerTwoTicks", 300, 2, 0, 2000, {300, 600}, 1},
                             TimerCase{"zeroRepeatsTicksForEver", 250, 0, 0, 1000, {250, 500, 750, 1000}, 0},
                             TimerCase{"stoppedInsideAnEarlyTick", 100, 5, 2, 1000, {100, 200}, 0},
                             // Stopping is cancelling: not even the last tick may bring the completion.
                             TimerCase{"stoppedInsideTheLastTick", 100, 3, 3, 1000, {100, 200, 300}, 0},
                             TimerCase{
                                 "endlessStoppedInsideATick", 100, 0, 4, 1000, {100, 200, 300, 400}, 0}),
                         CaseName{});

}  // namespace
}  // namespace vimble::test
