// The question timer as the challenge builds it: a draining bar tween whose end is the timeout, a
// per-second display chain of delayed calls, and a restart that cancels both.
#include <gtest/gtest.h>

#include "tests/runtime/HeadlessFixture.hpp"

namespace vimble::test {
namespace {

class QuestionTimer : public HeadlessTest {
protected:
    static constexpr const char* kSecondKey = "UPDATE_CHRONO_AMOUNT";

    Element& bar = add("gauge_card_gen");
    TweenHandle barTween;
    int timeLeft = 0;
    int timeouts = 0;

    void reset() {
        motion.cancelCalls(kSecondKey);
        motion.cancel(barTween);
        timeLeft = 8;
        bar.y = 0;
        motion.delayedCall(Ms{1000}, kSecondKey, [this] { second(); });
        barTween = motion.to(bar, Ms{8000}, {{Prop::Y, 100}}, {Ease::QuartIn, Ms{0}, [this] {
                                                                   ++timeouts;
                                                                   reset();
                                                               }});
    }
    void second() {
        if (timeLeft <= 0) return;
        --timeLeft;
        motion.delayedCall(Ms{1000}, kSecondKey, [this] { second(); });
    }
};

TEST_F(QuestionTimer, DrainsSlowlyThenTimesOutOnceAtEightSecondsAndStartsAgain) {
    reset();
    backend.advance(Ms{4000});
    EXPECT_EQ(timeLeft, 4);
    EXPECT_NEAR(bar.y, 100 * 0.0625, 1e-9);  // quartic ease-in: a sixteenth at half time
    frames(239);                             // frame 479, the last before 8 s
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(timeLeft, 1);
    frames(1);
    EXPECT_EQ(runtime.now(), Ms{8000});
    EXPECT_EQ(timeouts, 1);
    // The restart in the timeout cancelled the tick due at 8 s, so the number is full again.
    EXPECT_EQ(timeLeft, 8);
    EXPECT_DOUBLE_EQ(bar.y, 0);
    EXPECT_EQ(motion.callCount(), 1u);
}

TEST_F(QuestionTimer, AJudgementRestartsItAndPushesTheTimeoutBack) {
    reset();
    backend.advance(Ms{3000});
    reset();      // the answer check restarts the timer
    frames(479);  // frame 659, the last before 11 s
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(timeLeft, 1);
    EXPECT_EQ(motion.callCount(), 1u);  // one second chain, not two
    frames(1);
    EXPECT_EQ(runtime.now(), Ms{11000});
    EXPECT_EQ(timeouts, 1);
}

}  // namespace
}  // namespace vimble::test
