// The display tree: lookup by name, stacking order, bounds across spaces, sizes, "when first shown".
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/HeadlessFixture.hpp"

namespace vimble::test {
namespace {

std::vector<std::string> namesOf(const Element& parent) {
    std::vector<std::string> out;
    for (size_t i = 0; i < parent.numChildren(); ++i) out.push_back(parent.getChildAt(i)->name);
    return out;
}

TEST_F(HeadlessTest, LookupByNameReturnsTheBackmostOfTwoAndNothingWhenAbsent) {
    Element& back = add("particle_flying_rand");
    add("BLACK_BOARD");
    add("particle_flying_rand");
    EXPECT_EQ(stage.getChildByName("particle_flying_rand"), &back);
    EXPECT_EQ(stage.getChildByName("CHRONO_TIMER"), nullptr);
    stage.removeChild(back);
    EXPECT_EQ(stage.getChildByName("particle_flying_rand"), stage.getChildAt(1));
}

TEST_F(HeadlessTest, PathLookupFollowsNamesDownTheTree) {
    Element& popup = add("POPUP_IAP");
    Element& panel = add("panel", &popup);
    Element& ok = add("ok_button", &panel);
    EXPECT_EQ(stage.findByPath("POPUP_IAP/panel/ok_button"), &ok);
    EXPECT_EQ(stage.findByPath("POPUP_IAP/missing/ok_button"), nullptr);
}

struct StackCase {
    std::string name;
    std::function<void(HeadlessFixture&, Stage&)> operation;
    std::vector<std::string> expected;
};

class StackingOrder : public HeadlessTableTest<StackCase> {};

TEST_P(StackingOrder, ChangesTheOrderBackToFront) {
    const StackCase& c = GetParam();
    for (const char* n : {"a", "b", "c", "d"}) add(n);
    c.operation(*this, stage);
    EXPECT_EQ(namesOf(stage), c.expected);
}

std::unique_ptr<Element> named(std::string n) {
    auto e = std::make_unique<Element>();
    e->name = std::move(n);
    return e;
}

Element& child(Stage& s, const char* n) {
    return *s.getChildByName(n);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StackingOrder,
    ::testing::Values(
        StackCase{"addChildAtBehindTheFrontmost",
                  [](HeadlessFixture&, Stage& s) { s.addChildAt(named("terms"), s.numChildren() - 1); },
                  {"a", "b", "c", "terms", "d"}},
        StackCase{"addChildAtTheBack",
                  [](HeadlessFixture&, Stage& s) { s.addChildAt(named("x"), 0); },
                  {"x", "a", "b", "c", "d"}},
        StackCase{"addChildAtPastTheEndGoesOnTop",
                  [](HeadlessFixture&, Stage& s) { s.addChildAt(named("x"), 99); },
                  {"a", "b", "c", "d", "x"}},
        StackCase{"setChildIndexForward",
                  [](HeadlessFixture&, Stage& s) { s.setChildIndex(child(s, "a"), 2); },
                  {"b", "c", "a", "d"}},
        StackCase{"setChildIndexBackward",
                  [](HeadlessFixture&, Stage& s) { s.setChildIndex(child(s, "d"), 0); },
                  {"d", "a", "b", "c"}},
        StackCase{"setChildIndexPastTheEnd",
                  [](HeadlessFixture&, Stage& s) { s.setChildIndex(child(s, "b"), 10); },
                  {"a", "c", "d", "b"}},
        StackCase{"bringToFront",
                  [](HeadlessFixture&, Stage& s) { s.bringToFront(child(s, "a")); },
                  {"b", "c", "d", "a"}},
        StackCase{"bringToFrontTheFrontmost",
                  [](HeadlessFixture&, Stage& s) { s.bringToFront(child(s, "d")); },
                  {"a", "b", "c", "d"}},
        // A box and its shadow: the shadow added on top, then swapped under the box.
        StackCase{"swapChildren",
                  [](HeadlessFixture&, Stage& s) { s.swapChildren(child(s, "a"), child(s, "d")); },
                  {"d", "b", "c", "a"}},
        StackCase{"removeChildAt", [](HeadlessFixture&, Stage& s) { s.removeChildAt(1); }, {"a", "c", "d"}},
        StackCase{"removeChildAtPastTheEndDoesNothing",
                  [](HeadlessFixture&, Stage& s) { s.removeChildAt(4); },
                  {"a", "b", "c", "d"}},
        StackCase{"operationsOnAStrangerDoNothing",
                  [](HeadlessFixture& f, Stage& s) {
                      Element& holder = f.add("holder");
                      Element& stranger = f.add("stranger", &holder);
                      s.setChildIndex(stranger, 0);
                      s.swapChildren(stranger, child(s, "a"));
                      s.removeChild(stranger);
                      s.removeChild(holder);
                  },
                  {"a", "b", "c", "d"}}),
    CaseName{});

// A parent at (100, 50) scaled 2, holding a child at (10, 0) turned 90 degrees clockwise whose
// content is a 20 x 10 rectangle at its origin.
struct BoundsCase {
    std::string name;
    std::string space;  // "stage", "parent", "child", "sibling"
    Rect expected;
};

class BoundsInAnotherSpace : public HeadlessTableTest<BoundsCase> {};

TEST_P(BoundsInAnotherSpace, CarryScaleAndRotation) {
    const BoundsCase& c = GetParam();
    Element& parent = add("parent");
    parent.x = 100;
    parent.y = 50;
    parent.scaleX = parent.scaleY = 2;
    Element& kid = add("child", &parent);
    kid.graphics().beginFill(0xFFFFFF);
    kid.graphics().drawRect(0, 0, 20, 10);
    kid.graphics().endFill();
    kid.x = 10;
    kid.rotation = 90;
    Element& sibling = add("sibling");
    sibling.x = 100;
    sibling.y = 100;
    sibling.scaleX = 0.5;
    const Element* space = c.space == "stage"    ? &stage
                           : c.space == "parent" ? &parent
                           : c.space == "child"  ? &kid
                                                 : &sibling;
    Rect r = kid.getBounds(space);
    EXPECT_NEAR(r.x, c.expected.x, 1e-9);
    EXPECT_NEAR(r.y, c.expected.y, 1e-9);
    EXPECT_NEAR(r.width, c.expected.width, 1e-9);
    EXPECT_NEAR(r.height, c.expected.height, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Spaces, BoundsInAnotherSpace,
                         ::testing::Values(BoundsCase{"stage", "stage", {100, 50, 20, 40}},
                                           BoundsCase{"parent", "parent", {0, 0, 10, 20}},
                                           BoundsCase{"own", "child", {0, 0, 20, 10}},
                                           BoundsCase{"scaledSibling", "sibling", {0, -50, 40, 40}}),
                         CaseName{});

TEST_F(HeadlessTest, ParentBoundsCoverItsTurnedChildren) {
    Element& parent = add("BLOCK_DECK");
    parent.x = 10;
    Element& kid = addSquare("THUMB_0", 10, &parent);
    kid.x = 30;
    kid.rotation = 45;
    Rect r = parent.getBounds(&stage);
    EXPECT_NEAR(r.x, 10 + 30 - 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r.width, 20 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(parent.width(), 20 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(parent.height(), 20 / std::sqrt(2.0), 1e-9);
}

// Bounds are measured once per drawing: every change of the drawing must measure it again.
struct DrawingChange {
    std::string name;
    std::function<void(Graphics&)> change;
    Rect bounds;
};
class BoundsAfterADrawingChange : public ::testing::TestWithParam<DrawingChange> {};

TEST_P(BoundsAfterADrawingChange, AreMeasuredAgain) {
    Graphics g;
    g.beginFill(0xFFFFFF);
    g.moveTo(0, 0);
    g.lineTo(10, 10);
    ASSERT_NEAR(g.bounds().width, 10, 1e-9);
    GetParam().change(g);
    const Rect r = g.bounds(), want = GetParam().bounds;
    EXPECT_NEAR(r.x, want.x, 1e-9);
    EXPECT_NEAR(r.y, want.y, 1e-9);
    EXPECT_NEAR(r.width, want.width, 1e-9);
    EXPECT_NEAR(r.height, want.height, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BoundsAfterADrawingChange,
    ::testing::Values(DrawingChange{"lineGrows", [](Graphics& g) { g.lineTo(30, 5); }, {0, 0, 30, 10}},
                      DrawingChange{"curveAdded",
                                    [](Graphics& g) {
                                        g.cubicTo({10, 20}, {20, 20}, {20, 10});
                                    },
                                    {0, 0, 20, 17.5}},
                      DrawingChange{
                          "rectAdded", [](Graphics& g) { g.drawRect(-5, 2, 5, 20); }, {-5, 0, 15, 22}},
                      DrawingChange{"shapeAdded",
                                    [](Graphics& g) {
                                        g.addShape(Shape{path::rect({0, 0, 40, 4}), {}, {}});
                                    },
                                    {0, 0, 40, 10}},
                      DrawingChange{"strokeLineStarted",
                                    [](Graphics& g) {
                                        g.lineStyle(4, 0x000000);
                                        g.moveTo(20, 20);
                                        g.lineTo(20, 30);
                                    },
                                    {0, 0, 22, 32}},
                      DrawingChange{"cleared", [](Graphics& g) { g.clear(); }, {0, 0, 0, 0}}),
    CaseName{});

// A gauge's mask is not drawn, so the gauge's bounds leave it out, but the mask measured by itself
// is its shape: the bars are placed against it.
TEST_F(HeadlessTest, AMaskCountsForItselfButNotForItsParent) {
    Element& gauge = add("BLOCK_FREEBAR_LEVEL");
    Element& bar = addSquare("yellow_gauge", 10, &gauge);
    Element& mask = addSquare("mask_gauge", 40, &gauge);
    mask.x = 5;
    bar.setMask(&mask);
    EXPECT_NEAR(gauge.width(), 10, 1e-9);
    EXPECT_NEAR(mask.width(), 40, 1e-9);
    Rect inGauge = mask.getBounds(&gauge);
    EXPECT_NEAR(inGauge.x, 5, 1e-9);
    EXPECT_NEAR(inGauge.width, 40, 1e-9);
}

// A big box is measured after its scale and tilt are set and before it is added to the root.
TEST_F(HeadlessTest, DisplayedSizeCountsScaleAndTiltBeforeAndAfterAttaching) {
    auto box = std::make_unique<Element>();
    box->graphics().beginFill(0xA0522D);
    box->graphics().drawRect(-50, -25, 100, 50);
    box->graphics().endFill();
    box->scaleX = box->scaleY = 1.5;
    box->rotation = -90;
    const double expectedWidth = 75, expectedHeight = 150;
    EXPECT_NEAR(box->width(), expectedWidth, 1e-9);
    EXPECT_NEAR(box->height(), expectedHeight, 1e-9);
    Element& attached = add("BLOCK_DECK").addChild(std::move(box));
    EXPECT_NEAR(attached.width(), expectedWidth, 1e-9);
    EXPECT_NEAR(attached.height(), expectedHeight, 1e-9);
}

struct SizeCase {
    std::string name;
    double scaleX, scaleY;
    double setWidthTo, setHeightTo;  // negative: leave
    double expectScaleX, expectScaleY;
};

class SettingTheSizeRescales : public HeadlessTableTest<SizeCase> {};

TEST_P(SettingTheSizeRescales, ToShowThatSize) {
    const SizeCase& c = GetParam();
    Element& band = add("RED_GRADIENT_LEFT");
    band.graphics().beginFill(0xFF0000);
    band.graphics().drawRect(0, 0, 50, 20);
    band.graphics().endFill();
    band.scaleX = c.scaleX;
    band.scaleY = c.scaleY;
    if (c.setWidthTo >= 0) band.setWidth(c.setWidthTo);
    if (c.setHeightTo >= 0) band.setHeight(c.setHeightTo);
    EXPECT_DOUBLE_EQ(band.scaleX, c.expectScaleX);
    EXPECT_DOUBLE_EQ(band.scaleY, c.expectScaleY);
    if (c.setWidthTo >= 0) {
        EXPECT_DOUBLE_EQ(band.width(), c.setWidthTo);
    }
    if (c.setHeightTo >= 0) {
        EXPECT_DOUBLE_EQ(band.height(), c.setHeightTo);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingTheSizeRescales,
                         ::testing::Values(SizeCase{"width", 1, 1, 100, -1, 2, 1},
                                           SizeCase{"heightToTheStage", 1.5, 1.5, -1, 1136, 1.5, 56.8},
                                           SizeCase{"both", 1, 1, 25, 40, 0.5, 2}),
                         CaseName{});

TEST_F(HeadlessTest, SettingTheSizeOfAnEmptyElementLeavesItsScale) {
    Element& empty = add("empty");
    empty.setWidth(100);
    empty.setHeight(100);
    EXPECT_DOUBLE_EQ(empty.scaleX, 1);
    EXPECT_DOUBLE_EQ(empty.scaleY, 1);
}

// Writes its "when first shown" set-up into a log.
class ShownProbe : public Element {
public:
    ShownProbe(std::vector<std::string>& log, std::string probeName) : log_(log) {
        name = std::move(probeName);
    }
    std::function<void(ShownProbe&)> setUp;

protected:
    void onFirstShown() override {
        log_.push_back("shown " + name);
        if (setUp) setUp(*this);
    }

private:
    std::vector<std::string>& log_;
};

class FirstShown : public HeadlessTest {
protected:
    std::vector<std::string> log;
    std::unique_ptr<ShownProbe> make(std::string n) {
        return std::make_unique<ShownProbe>(log, std::move(n));
    }
};

TEST_F(FirstShown, RunsAfterTheAttachingHandlerReturnsParentBeforeChildren) {
    motion.delayedCall(Ms{10}, "CONSTRUCT_POPUP_IAP", [&] {
        auto popup = make("popup");
        popup->addChild(make("panel")).addChild(make("price"));
        popup->addChild(make("close"));
        stage.addChild(std::move(popup));
        log.push_back("constructor returns");
    });
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"constructor returns", "shown popup", "shown panel",
                                             "shown price", "shown close"}));
}

TEST_F(FirstShown, RunsOnceAndOnlyOnAStage) {
    auto offStage = make("deck");
    ShownProbe& deck = *offStage;
    ShownProbe& box = deck.addChild(make("WOOD_BOX_DECK_0"));
    frames(1);
    EXPECT_TRUE(log.empty());
    stage.addChild(std::move(offStage));
    deck.addChild(make("WOOD_BOX_DECK_1"));
    frames(1);
    stage.bringToFront(deck);
    deck.setChildIndex(box, 1);
    frames(3);
    EXPECT_EQ(log,
              (std::vector<std::string>{"shown deck", "shown WOOD_BOX_DECK_0", "shown WOOD_BOX_DECK_1"}));
}

TEST_F(FirstShown, SetUpThatShowsAnotherElementRunsItsSetUpInTheSamePass) {
    auto anim = make("GOOD_ANSWER_BIG_ANIM");
    anim->setUp = [&](ShownProbe& self) { self.addChild(make("Circle_anim")); };
    stage.addChild(std::move(anim));
    runtime.pointerNow(PointerAction::Move, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"shown GOOD_ANSWER_BIG_ANIM", "shown Circle_anim"}));
}

TEST_F(FirstShown, ElementDetachedBeforeItsTurnIsNeverSetUp) {
    motion.delayedCall(Ms{10}, "built and dropped", [&] {
        ShownProbe& e = stage.addChild(make("popup_msg_IC_infostatus"));
        stage.removeChild(e);
    });
    frames(2);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace vimble::test
