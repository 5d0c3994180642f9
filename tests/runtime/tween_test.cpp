// Property tweens and curved paths stepped in frames of 1000/60 ms: exact values, the end, replacement.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/HeadlessFixture.hpp"

namespace vimble::test {
namespace {

// Frame n of the headless backend starts at floor(n * 1000 / 60) ms: 16, 33, 50, 66, 83, 100, ...
struct FrameValue {
    int frame;
    double x;
};

struct FirstStepCase {
    std::string name;
    Ease ease;
    Ms duration;
    Ms delay;
    std::vector<FrameValue> expected;
    int completionFrame;
};

class TweenFirstStepAndEnd : public HeadlessTableTest<FirstStepCase> {};

TEST_P(TweenFirstStepAndEnd, ExactValuesThenOneEndAndOneCompletion) {
    const FirstStepCase& c = GetParam();
    Element& box = add("box");
    int completions = 0;
    int completedOnFrame = -1;
    double xAtCompletion = 0;
    motion.to(box, c.duration, {{Prop::X, 100}},
              {c.ease, c.delay, [&] {
                   ++completions;
                   completedOnFrame = static_cast<int>(backend.frames());
                   xAtCompletion = box.x;
                   box.x = -1;  // a completion that moves on: the end value must not be written again
               }});
    size_t next = 0;
    for (int frame = 1; frame <= c.completionFrame + 5; ++frame) {
        frames(1);
        if (next < c.expected.size() && c.expected[next].frame == frame) {
            EXPECT_NEAR(box.x, c.expected[next].x, 1e-9) << "frame " << frame;
            ++next;
        }
    }
    EXPECT_EQ(next, c.expected.size());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOnFrame, c.completionFrame);
    EXPECT_DOUBLE_EQ(xAtCompletion, 100);
    EXPECT_DOUBLE_EQ(box.x, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TweenFirstStepAndEnd,
    ::testing::Values(
        FirstStepCase{"linear", Ease::Linear, Ms{100}, Ms{0}, {{1, 16}, {2, 33}, {3, 50}, {5, 83}}, 6},
        FirstStepCase{"quartOut",
                      Ease::QuartOut,
                      Ms{200},
                      Ms{0},
                      {{6, 93.75}, {11, 100 * (1 - std::pow(1 - 0.915, 4))}},
                      12},
        FirstStepCase{"backOutOvershoots", Ease::BackOut, Ms{200}, Ms{0}, {{6, 108.76975}}, 12},
        FirstStepCase{"zeroDurationEndsOnFirstFrame", Ease::Linear, Ms{0}, Ms{0}, {}, 1},
        // Delay 100 ms: nothing moves before frame 6, then 100 ms of travel.
        FirstStepCase{"delayed", Ease::Linear, Ms{100}, Ms{100}, {{5, 0}, {6, 0}, {9, 50}, {11, 83}}, 12}),
    CaseName{});

TEST_F(HeadlessTest, DelayedTweenStartsFromTheValueAtTheEndOfItsDelay) {
    Element& box = add("box");
    motion.to(box, Ms{100}, {{Prop::X, 100}}, {Ease::Linear, Ms{100}});
    frames(3);
    box.x = 40;  // moved by someone else while the tween waits
    frames(3);   // frame 6: the delay ends, the tween starts from 40
    EXPECT_DOUBLE_EQ(box.x, 40);
    frames(3);  // frame 9, 50 ms in
    EXPECT_DOUBLE_EQ(box.x, 70);
}

// While tweens of x and y run, the element knows where they take it (the renderer draws it at the
// fraction of a pixel it comes to rest at); waiting for a delay, ended or cancelled, it does not.
TEST_F(HeadlessTest, AnElementKnowsWhereItsRunningTweensOfXAndYTakeIt) {
    Element& box = add("box");
    box.x = 5;
    box.y = 7;
    motion.to(box, Ms{100}, {{Prop::Y, 30.5}}, {Ease::Linear, Ms{50}});
    motion.to(box, Ms{300}, {{Prop::X, 80.25}, {Prop::Alpha, 0.5}});
    frames(1);
    ASSERT_TRUE(box.restingAt.has_value());
    EXPECT_EQ(box.restingAt->x, 80.25);
    EXPECT_EQ(box.restingAt->y, 7) << "y waits for its delay";
    frames(3);
    EXPECT_EQ(box.restingAt->y, 30.5);
    frames(6);  // y has landed
    EXPECT_EQ(box.restingAt->y, box.y);
    motion.cancelTweensOf(box);
    frames(1);
    EXPECT_FALSE(box.restingAt.has_value());
}

// The renderer lets a picture newly shown while it scales start from one drawn at a nearby scale.
TEST_F(HeadlessTest, AnElementKnowsWhileARunningTweenScalesIt) {
    Element& box = add("box");
    motion.to(box, Ms{100}, {{Prop::X, 40}});
    motion.to(box, Ms{100}, {{Prop::Scale, 2}}, {Ease::Linear, Ms{50}});
    frames(1);
    EXPECT_FALSE(box.scaling) << "the scale waits for its delay";
    frames(3);
    EXPECT_TRUE(box.scaling);
    frames(10);
    EXPECT_FALSE(box.scaling);
    EXPECT_EQ(box.scaleX, 2);
}

// The old tween runs 200 ms from frame 0; the new one starts at frame 6 (100 ms) for 100 ms, so
// both would end on frame 12.
struct ReplaceCase {
    std::string name;
    std::function<void(Motion&, Element&, TweenOptions)> startOld;
    std::function<void(Motion&, Element&)> startNew;
    bool oldCompletes;
    double x, y, alpha, scaleX, scaleY;
};

class TweenReplacement : public HeadlessTableTest<ReplaceCase> {};

TEST_P(TweenReplacement, NewTweenTakesOverItsPropertiesOnly) {
    const ReplaceCase& c = GetParam();
    Element& box = add("box");
    int oldCompletions = 0;
    c.startOld(motion, box, {Ease::Linear, Ms{0}, [&] { ++oldCompletions; }});
    frames(6);
    c.startNew(motion, box);
    frames(12);
    EXPECT_EQ(oldCompletions, c.oldCompletes ? 1 : 0);
    EXPECT_DOUBLE_EQ(box.x, c.x);
    EXPECT_DOUBLE_EQ(box.y, c.y);
    EXPECT_DOUBLE_EQ(box.alpha, c.alpha);
    EXPECT_DOUBLE_EQ(box.scaleX, c.scaleX);
    EXPECT_DOUBLE_EQ(box.scaleY, c.scaleY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenReplacement,
    ::testing::Values(ReplaceCase{"sameProperty_oldNeverCompletes",
                                  [](Motion& m, Element& e, TweenOptions o) {
                                      m.to(e, Ms{200}, {{Prop::X, 100}}, std::move(o));
                                  },
                                  [](Motion& m, Element& e) {
                                      m.to(e, Ms{100}, {{Prop::X, -50}});
                                  },
                                  false, -50, 0, 1, 1, 1},
                      ReplaceCase{"otherPropertiesOfTheOldKeepRunning",
                                  [](Motion& m, Element& e, TweenOptions o) {
                                      m.to(e, Ms{200}, {{Prop::X, 100}, {Prop::Y, 100}}, std::move(o));
                                  },
                                  [](Motion& m, Element& e) {
                                      m.to(e, Ms{100}, {{Prop::X, -50}});
                                  },
                                  true, -50, 100, 1, 1, 1},
                      ReplaceCase{"scaleReplacesBothAxes",
                                  [](Motion& m, Element& e, TweenOptions o) {
                                      m.to(e, Ms{200}, {{Prop::ScaleX, 3}, {Prop::ScaleY, 3}}, std::move(o));
                                  },
                                  [](Motion& m, Element& e) {
                                      m.to(e, Ms{100}, {{Prop::Scale, 0.5}});
                                  },
                                  false, 0, 0, 1, 0.5, 0.5},
                      ReplaceCase{"oneAxisOfScaleLeavesTheOther",
                                  [](Motion& m, Element& e, TweenOptions o) {
                                      m.to(e, Ms{200}, {{Prop::Scale, 3}}, std::move(o));
                                  },
                                  [](Motion& m, Element& e) {
                                      m.to(e, Ms{100}, {{Prop::ScaleY, 0.5}});
                                  },
                                  true, 0, 0, 1, 3, 0.5},
                      ReplaceCase{"fadeOverAPathKeepsThePathMoving",
                                  [](Motion& m, Element& e, TweenOptions o) {
                                      m.along(e, Ms{200}, {{50, 50, 1}, {100, 100, 1}}, std::move(o));
                                  },
                                  [](Motion& m, Element& e) {
                                      m.to(e, Ms{100}, {{Prop::Alpha, 0.25}});
                                  },
                                  true, 100, 100, 0.25, 1, 1},
                      ReplaceCase{"pathReplacesAMove",
                                  [](Motion& m, Element& e, TweenOptions o) {
                                      m.to(e, Ms{200}, {{Prop::X, 500}}, std::move(o));
                                  },
                                  [](Motion& m, Element& e) {
                                      m.along(e, Ms{100}, {{10, 20, 0}});
                                  },
                                  false, 10, 20, 0, 1, 1},
                      ReplaceCase{"aWaitingTweenNeverUndoesANewerOne",
                                  [](Motion& m, Element& e, TweenOptions o) {
                                      o.delay = Ms{150};
                                      m.to(e, Ms{200}, {{Prop::X, 100}}, std::move(o));
                                  },
                                  [](Motion& m, Element& e) {
                                      m.to(e, Ms{100}, {{Prop::X, -50}});
                                  },
                                  false, -50, 0, 1, 1, 1}),
    CaseName{});

TEST_F(HeadlessTest, TweensEndingOnTheSameFrameAllLandBeforeCompletionsRunInStartOrder) {
    Element& a = add("a");
    Element& b = add("b");
    Element& c = add("c");
    std::vector<std::string> order;
    double cWhenAFinished = 0;
    motion.to(a, Ms{100}, {{Prop::X, 10}}, {Ease::Linear, Ms{0}, [&] {
                                                order.push_back("a");
                                                cWhenAFinished = c.x;
                                            }});
    motion.to(b, Ms{50}, {{Prop::X, 20}}, {Ease::QuartIn, Ms{50}, [&] { order.push_back("b"); }});
    motion.to(c, Ms{100}, {{Prop::X, 30}}, {Ease::Linear, Ms{0}, [&] { order.push_back("c"); }});
    frames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_DOUBLE_EQ(cWhenAFinished, 30);
}

// The fireflies' path: three points with their alphas, reached at a third, two thirds and the end.
TEST_F(HeadlessTest, CurvedPathPassesThroughItsPointsAndEndsOnTheLastWithItsAlpha) {
    Element& ball = add("fball0");
    const double dx = 120, dy = -36;
    std::vector<PathPoint> points{{dx / 4, dx / 4, 1}, {dx / 3, dy / 3, 1}, {dx + dy, dy, 0}};
    int completions = 0;
    motion.along(ball, Ms{300}, points, {Ease::Linear, Ms{0}, [&] { ++completions; }});
    for (size_t i = 0; i < points.size(); ++i) {
        frames(6);  // 100 ms per stretch
        EXPECT_NEAR(ball.x, points[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(ball.y, points[i].y, 1e-9) << "point " << i;
        EXPECT_NEAR(ball.alpha, points[i].alpha, 1e-9) << "point " << i;
    }
    EXPECT_EQ(completions, 1);
}

TEST_F(HeadlessTest, CurvedPathFadesAlongItsLastStretch) {
    Element& ball = add("fball0");
    motion.along(ball, Ms{200}, {{10, 0, 1}, {20, 0, 0}}, {Ease::Linear});
    frames(9);  // 150 ms: half way along the second stretch
    EXPECT_NEAR(ball.alpha, 0.5, 1e-9);
    EXPECT_GT(ball.x, 10);
    EXPECT_LT(ball.x, 20);
}

TEST_F(HeadlessTest, CurvedPathWithNoPointsStaysWhereItIsAndCompletes) {
    Element& ball = add("fball0");
    ball.x = 30;
    ball.y = 40;
    ball.alpha = 0.8;
    int completions = 0;
    motion.along(ball, Ms{100}, {}, {Ease::Linear, Ms{0}, [&] { ++completions; }});
    frames(8);
    EXPECT_DOUBLE_EQ(ball.x, 30);
    EXPECT_DOUBLE_EQ(ball.y, 40);
    EXPECT_DOUBLE_EQ(ball.alpha, 0.8);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace vimble::test
