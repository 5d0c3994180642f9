// Delayed calls: due order, cancelling by operation key or handle, and calls bound to an element.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/HeadlessFixture.hpp"

namespace vimble::test {
namespace {

struct Scheduled {
    std::string key;
    int delayMs;
};

struct DueOrderCase {
    std::string name;
    std::vector<Scheduled> calls;
    int frames;
    std::vector<std::string> expected;  // "key@frame"
};

class DelayedCallOrder : public HeadlessTableTest<DueOrderCase> {};

TEST_P(DelayedCallOrder, RunByDueTimeThenBySchedulingOrder) {
    const DueOrderCase& c = GetParam();
    std::vector<std::string> ran;
    for (const Scheduled& s : c.calls)
        motion.delayedCall(Ms{s.delayMs}, s.key,
                           [&, key = s.key] { ran.push_back(key + "@" + std::to_string(backend.frames())); });
    frames(c.frames);
    EXPECT_EQ(ran, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedCallOrder,
    ::testing::Values(
        // All due by the first frame (16 ms): earliest due first, equal dues as scheduled.
        DueOrderCase{"sameFrame",
                     {{"late", 14}, {"first", 5}, {"second", 5}, {"mid", 12}},
                     1,
                     {"first@1", "second@1", "mid@1", "late@1"}},
        // The four boxes of a question, all scheduled for 0.2 s: one frame, index order.
        DueOrderCase{"fourBoxes",
                     {{"box0", 200}, {"box1", 200}, {"box2", 200}, {"box3", 200}},
                     12,
                     {"box0@12", "box1@12", "box2@12", "box3@12"}},
        DueOrderCase{"acrossFrames", {{"b", 40}, {"a", 17}, {"c", 500}}, 20, {"a@2", "b@3"}},
        DueOrderCase{"zeroDelayWaitsForTheNextFrame", {{"now", 0}}, 1, {"now@1"}}),
    CaseName{});

// The firefly emission and the banner clock reschedule themselves every second.
TEST_F(HeadlessTest, SelfReschedulingCallKeepsAOneSecondBeat) {
    std::vector<long> beats;
    std::function<void()> beat = [&] {
        beats.push_back(static_cast<long>(runtime.now().count()));
        motion.delayedCall(Ms{1000}, "START_EMITION_FIREFLY", beat);
    };
    motion.delayedCall(Ms{1000}, "START_EMITION_FIREFLY", beat);
    backend.advance(Ms{3500});
    EXPECT_EQ(beats, (std::vector<long>{1000, 2000, 3000}));
}

// In the window frames come when they come: a chain that schedules itself from inside keeps its
// beat from when each call was due, so eight seconds take eight seconds, not eight late frames more.
TEST_F(HeadlessTest, SelfReschedulingCallDoesNotDriftWithUnevenFrames) {
    std::vector<long> beats;
    std::function<void()> beat = [&] {
        beats.push_back(static_cast<long>(runtime.now().count()));
        if (beats.size() < 8) motion.delayedCall(Ms{1000}, "UPDATE_CHRONO_AMOUNT", beat);
    };
    motion.delayedCall(Ms{1000}, "UPDATE_CHRONO_AMOUNT", beat);
    for (long t = 37; t <= 8100; t += 37) runtime.frame(Ms{t});
    ASSERT_EQ(beats.size(), 8u);
    for (size_t k = 0; k < beats.size(); ++k) {
        const long due = 1000 * static_cast<long>(k + 1);
        EXPECT_GE(beats[k], due);
        EXPECT_LT(beats[k], due + 37) << "beat " << k + 1 << " ran more than a frame late";
    }
}

struct CancelCase {
    std::string name;
    // Schedules calls that record their key into `ran`; may cancel some now or from inside a call.
    std::function<void(Motion&, std::vector<std::string>& ran)> arrange;
    std::vector<std::string> expected;
};

class DelayedCallCancel : public HeadlessTableTest<CancelCase> {};

TEST_P(DelayedCallCancel, CancelledCallsNeverRun) {
    const CancelCase& c = GetParam();
    std::vector<std::string> ran;
    c.arrange(motion, ran);
    frames(30);
    EXPECT_EQ(ran, c.expected);
    EXPECT_EQ(motion.callCount(), 0u);
}

auto record(std::vector<std::string>& ran, std::string key) {
    return [&ran, key] { ran.push_back(key); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedCallCancel,
    ::testing::Values(CancelCase{"byKeyCancelsEveryPendingCallOfThatOperation",
                                 [](Motion& m, std::vector<std::string>& ran) {
                                     m.delayedCall(Ms{100}, "UPDATE_CHRONO_AMOUNT", record(ran, "chrono1"));
                                     m.delayedCall(Ms{200}, "UPDATE_CHRONO_AMOUNT", record(ran, "chrono2"));
                                     m.delayedCall(Ms{150}, "BACK_BOUNCE", record(ran, "bounce"));
                                     m.cancelCalls("UPDATE_CHRONO_AMOUNT");
                                 },
                                 {"bounce"}},
                      CancelCase{"fromInsideAnEarlierCallOfTheSameFrame",
                                 [](Motion& m, std::vector<std::string>& ran) {
                                     m.delayedCall(Ms{5}, "TIME_OVER", [&m, &ran] {
                                         ran.push_back("timeOver");
                                         m.cancelCalls("CHALLENGE_LAUNCHER");
                                     });
                                     m.delayedCall(Ms{10}, "CHALLENGE_LAUNCHER", record(ran, "launch"));
                                 },
                                 {"timeOver"}},
                      CancelCase{"byHandleLeavesTheOtherCallsOfTheKey",
                                 [](Motion& m, std::vector<std::string>& ran) {
                                     CallHandle first = m.delayedCall(Ms{100}, "tick", record(ran, "first"));
                                     m.delayedCall(Ms{100}, "tick", record(ran, "second"));
                                     m.cancel(first);
                                 },
                                 {"second"}},
                      CancelCase{"aCallCancellingItsOwnKeyStopsItsNextRun",
                                 [](Motion& m, std::vector<std::string>& ran) {
                                     m.delayedCall(Ms{100}, "clock", [&m, &ran] {
                                         ran.push_back("clock");
                                         m.delayedCall(Ms{100}, "clock", record(ran, "again"));
                                         m.cancelCalls("clock");
                                     });
                                 },
                                 {"clock"}},
                      CancelCase{"aStaleHandleCancelsNothing",
                                 [](Motion& m, std::vector<std::string>& ran) {
                                     CallHandle done = m.delayedCall(Ms{0}, "a", record(ran, "a"));
                                     m.delayedCall(Ms{50}, "b", [&m, &ran, done] {
                                         m.cancel(
                                             done);  // already ran; must not hit the call scheduled below
                                         ran.push_back("b");
                                     });
                                     m.delayedCall(Ms{100}, "c", record(ran, "c"));
                                 },
                                 {"a", "b", "c"}}),
    CaseName{});

struct BoundCase {
    std::string name;
    bool detachTarget;
    bool detachParent;
    bool expectRun;
};

class DelayedCallBoundToElement : public HeadlessTableTest<BoundCase> {};

TEST_P(DelayedCallBoundToElement, IsDroppedWhenItsElementIsDetached) {
    const BoundCase& c = GetParam();
    Element& popup = add("POPUP_OUT_OF_STARS");
    Element& button = add("btn", &popup);
    bool ran = false;
    motion.delayedCall(
        Ms{100}, "BACK_BOUNCE", [&] { ran = true; }, &button);
    frames(2);
    if (c.detachTarget) popup.removeChild(button);
    if (c.detachParent) stage.removeChild(popup);
    frames(10);
    EXPECT_EQ(ran, c.expectRun);
    EXPECT_FALSE(motion.hasPendingCall("BACK_BOUNCE"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayedCallBoundToElement,
                         ::testing::Values(BoundCase{"attached", false, false, true},
                                           BoundCase{"targetDetached", true, false, false},
                                           BoundCase{"parentDetached", false, true, false}),
                         CaseName{});

}  // namespace
}  // namespace vimble::test
