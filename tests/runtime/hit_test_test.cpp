// Hit tests against drawn shapes (tilted boxes, circles, masks) and pointer dispatch to elements.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/HeadlessFixture.hpp"

namespace vimble::test {
namespace {

// A big wooden box as the table shows it: a 100 x 100 rounded square centred on its origin, tilted.
Element& addTiltedBox(Element& parent, double rotation) {
    auto box = std::make_unique<Element>();
    box->name = "THUMB_woodbox_big_0";
    box->graphics().beginFill(0xA0522D);
    box->graphics().drawRoundRect(-50, -50, 100, 100, 20);
    box->graphics().endFill();
    box->x = 320;
    box->y = 500;
    box->rotation = rotation;
    return parent.addChild(std::move(box));
}

struct TiltedPointCase {
    std::string name;
    Point local;  // in the box's own space, before the tilt
    bool shapeFlag;
    bool expectHit;
};

class TiltedBoxHitTest : public HeadlessTableTest<TiltedPointCase> {};

TEST_P(TiltedBoxHitTest, FollowsTheDrawnShapeNotTheBoundingRectangle) {
    const TiltedPointCase& c = GetParam();
    Element& box = addTiltedBox(stage, 10);
    Point p = box.localToGlobal(c.local);
    EXPECT_EQ(box.hitTestPoint(p, c.shapeFlag), c.expectHit);
    if (c.shapeFlag) {
        EXPECT_EQ(runtime.input().targetAt(p), c.expectHit ? &box : static_cast<Element*>(&stage));
    }
}

INSTANTIATE_TEST_SUITE_P(Points, TiltedBoxHitTest,
                         ::testing::Values(TiltedPointCase{"centre", {0, 0}, true, true},
                                           TiltedPointCase{"nearTheTopEdge", {0, -48}, true, true},
                                           TiltedPointCase{"nearTheRightEdge", {48, 10}, true, true},
                                           TiltedPointCase{"justOutsideTheLeftEdge", {-52, 0}, true, false},
                                           // Inside the square's corner but outside its rounding.
                                           TiltedPointCase{"roundedCornerGap", {-47, -47}, true, false},
                                           TiltedPointCase{
                                               "roundedCornerGapByBoundingBox", {-47, -47}, false, true},
                                           TiltedPointCase{"insideTheRounding", {-40, -40}, true, true}),
                         CaseName{});

// The tilt turns the square's corners out of its axis-aligned bounding rectangle's corners.
TEST_F(HeadlessTest, TiltedBoxMissesTheCornerOfItsBoundingRectangle) {
    Element& box = addTiltedBox(stage, 10);
    Rect bounds = box.getBounds(&stage);
    Point cornerGap{bounds.x + 3, bounds.y + 3};
    ASSERT_TRUE(bounds.contains(cornerGap));
    EXPECT_TRUE(box.hitTestPoint(cornerGap, false));
    EXPECT_FALSE(box.hitTestPoint(cornerGap, true));
    EXPECT_EQ(runtime.input().targetAt(cornerGap), &stage);
}

TEST_F(HeadlessTest, CircleHitByShapeOnlyInsideItsRim) {
    Element& glow = add("globall_sprite");
    glow.graphics().beginFill(0xFFFFAA);
    glow.graphics().drawCircle(0, 0, 40);
    glow.graphics().endFill();
    glow.x = 100;
    glow.y = 100;
    glow.scaleX = glow.scaleY = 0.5;  // radius 20 on the stage
    EXPECT_TRUE(glow.hitTestPoint({112, 112}, true));
    EXPECT_FALSE(glow.hitTestPoint({117, 117}, true));  // 24 px from the centre
    EXPECT_TRUE(glow.hitTestPoint({117, 117}, false));
    EXPECT_FALSE(glow.hitTestPoint({121, 100}, false));
}

// A gauge bar seen only through its mask: the left half of the bar.
// A drawing of a filled square and, apart from it, a thick stroked line (a finger's trail): a
// point hits the fill, or the stroke within half its width of the line, round its ends too.
struct DrawingPointCase {
    std::string name;
    Point p;
    bool expectHit;
};
class DrawingContains : public ::testing::TestWithParam<DrawingPointCase> {};

TEST_P(DrawingContains, HitsTheFillAndTheStrokeAlone) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, 10, 10);
    g.endFill();
    g.lineStyle(8, 0xFFFFFF);
    g.moveTo(40, 5);
    g.lineTo(80, 5);
    EXPECT_EQ(g.contains(GetParam().p), GetParam().expectHit);
}

INSTANTIATE_TEST_SUITE_P(Points, DrawingContains,
                         ::testing::Values(DrawingPointCase{"insideTheFill", {5, 5}, true},
                                           DrawingPointCase{"onTheStroke", {60, 8.5}, true},
                                           DrawingPointCase{"roundTheStrokesEnd", {83, 7}, true},
                                           DrawingPointCase{"betweenTheShapes", {25, 5}, false},
                                           DrawingPointCase{"pastTheStrokesEdge", {60, 9.5}, false},
                                           DrawingPointCase{"outsideEverything", {100, 100}, false}),
                         CaseName{});

TEST_F(HeadlessTest, MaskLimitsHitsAndTakesNoInputItself) {
    Element& block = add("CHRONO_TIMER");
    Element& bar = addSquare("gauge_card_gen", 100, &block);
    Element& mask = addSquare("mask_gauge", 100, &block);
    mask.scaleX = 0.5;
    bar.setMask(&mask);
    EXPECT_TRUE(bar.hitTestPoint({25, 50}));
    EXPECT_FALSE(bar.hitTestPoint({75, 50}));
    EXPECT_EQ(runtime.input().targetAt({25, 50}), &bar);
    EXPECT_EQ(runtime.input().targetAt({75, 50}), &stage);
}

struct FrontCase {
    std::string name;
    bool frontVisible;
    bool frontMouseEnabled;
    bool parentOfFrontVisible;
    std::string expectedTarget;
};

class FrontmostWins : public HeadlessTableTest<FrontCase> {};

TEST_P(FrontmostWins, UnlessHiddenOrDeafToInput) {
    const FrontCase& c = GetParam();
    addSquare("back", 100);
    Element& holder = add("holder");
    Element& front = addSquare("front", 100, &holder);
    front.visible = c.frontVisible;
    front.mouseEnabled = c.frontMouseEnabled;
    holder.visible = c.parentOfFrontVisible;
    std::vector<std::string> pressed;
    for (Element* e : {stage.getChildByName("back"), &front})
        e->addEventListener(EventType::Press, "log", [&pressed, e](Event&) { pressed.push_back(e->name); });
    runtime.pointerNow(PointerAction::Press, {50, 50});
    EXPECT_EQ(pressed, std::vector<std::string>{c.expectedTarget});
}

INSTANTIATE_TEST_SUITE_P(Cases, FrontmostWins,
                         ::testing::Values(FrontCase{"frontTakesIt", true, true, true, "front"},
                                           FrontCase{"invisibleFrontIsSkipped", false, true, true, "back"},
                                           FrontCase{"deafFrontIsSkipped", true, false, true, "back"},
                                           FrontCase{"hiddenParentHidesItsChildren", true, true, false,
                                                     "back"}),
                         CaseName{});

TEST_F(HeadlessTest, ParentThatKeepsItsChildrenFromInputTakesTheirHits) {
    Element& button = add("BTN_start_challenge");
    Element& face = addSquare("face", 100, &button);
    button.mouseChildren = false;
    EXPECT_EQ(runtime.input().targetAt({50, 50}), &button);
    button.mouseEnabled = false;
    EXPECT_EQ(runtime.input().targetAt({50, 50}), &stage);
    button.mouseChildren = true;
    EXPECT_EQ(runtime.input().targetAt({50, 50}), &face);
}

TEST_F(HeadlessTest, EventsBubbleFromTargetThroughParentsToStage) {
    Element& popup = add("POPUP_IAP");
    Element& panel = add("panel", &popup);
    Element& button = addSquare("buy", 100, &panel);
    std::vector<std::string> seen;
    for (Element* e : {static_cast<Element*>(&stage), &popup, &panel, &button})
        e->addEventListener(EventType::Release, "log", [&seen](Event& ev) {
            seen.push_back(ev.currentTarget->name + "<" + ev.target->name);
        });
    runtime.pointerNow(PointerAction::Release, {10, 10});
    EXPECT_EQ(seen, (std::vector<std::string>{"buy<buy", "panel<buy", "POPUP_IAP<buy", "stage<buy"}));

    seen.clear();
    panel.addEventListener(EventType::Release, "stop", [](Event& ev) { ev.stopPropagation(); });
    runtime.pointerNow(PointerAction::Release, {10, 10});
    EXPECT_EQ(seen, (std::vector<std::string>{"buy<buy", "panel<buy"}));
}

struct ClickCase {
    std::string name;
    Point press, release;
    int expectedClicks;
};

class ClickIsPressAndReleaseOnOneElement : public HeadlessTableTest<ClickCase> {};

TEST_P(ClickIsPressAndReleaseOnOneElement, CountsClicks) {
    const ClickCase& c = GetParam();
    Element& ok = addSquare("ok", 100);
    Element& other = addSquare("other", 100);
    other.x = 200;
    int clicks = 0;
    ok.addEventListener(EventType::Click, "click", [&](Event&) { ++clicks; });
    runtime.queuePointer(PointerAction::Press, c.press);
    runtime.queuePointer(PointerAction::Move, {150, 50});
    runtime.queuePointer(PointerAction::Release, c.release);
    frames(1);
    EXPECT_EQ(clicks, c.expectedClicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickIsPressAndReleaseOnOneElement,
                         ::testing::Values(ClickCase{"sameElement", {10, 10}, {90, 90}, 1},
                                           ClickCase{"releasedElsewhere", {10, 10}, {250, 50}, 0},
                                           ClickCase{"pressedElsewhere", {250, 50}, {10, 10}, 0},
                                           ClickCase{"releasedOnTheStage", {10, 10}, {500, 500}, 0}),
                         CaseName{});

// Keys share the pointer's input queue: a frame hands them on in the order they came, before the
// per-frame listeners.
TEST(KeyInput, QueuedKeysAndPointerKeepTheirOrderInTheInputPhase) {
    HeadlessFixture f;
    Element& box = f.addSquare("box", 100);
    std::vector<std::string> seen;
    box.addEventListener(EventType::Press, "press", [&](Event&) { seen.push_back("press"); });
    f.stage.addEventListener(EventType::KeyDown, "key", [&](Event& e) {
        EXPECT_EQ(e.target, &f.stage);
        seen.push_back(std::string(keyName(e.key)));
    });
    f.stage.addEventListener(EventType::EnterFrame, "frame", [&](Event&) { seen.push_back("frame"); });
    f.runtime.queueKey(Key::Up);
    f.runtime.queuePointer(PointerAction::Press, {50, 50});
    f.runtime.queueKey(Key::Enter);
    EXPECT_TRUE(seen.empty()) << "nothing is handled before the frame";
    f.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"up", "press", "enter", "frame"}));
}

}  // namespace
}  // namespace vimble::test
