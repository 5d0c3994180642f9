// The cross table and the swipe: box placement and tilt, what a swipe enters, the finger trail.
#include <gtest/gtest.h>

#include <cmath>

#include "TableScene.hpp"

namespace vimble {
namespace {

using testing::TableScene;

TEST(CrossTable, BoxesLieInACrossOnTheTableWithShadowsUnder) {
    for (auto [w, h] : {std::pair{640, 1136}, {360, 780}, {1080, 1920}}) {
        TableScene t({.width = w, .height = h});
        GAME_root& root = t.root;
        const double Zy = root.zoneY(Shell::Zone::Table), Zh = root.zoneHeight(Shell::Zone::Table);
        const double o = std::trunc(50 * root.DEVICE_RATIO);
        const double rows[] = {Zh / 4, Zh / 2, Zh * 3 / 4, Zh / 2};
        for (int n = 0; n < 4; ++n) {
            Element* box = t.box(n);
            ASSERT_NE(box, nullptr);
            const double side = n == 1 ? 1 : n == 3 ? -1 : 0;
            EXPECT_DOUBLE_EQ(box->x, w / 2.0 + side * box->width()) << w << "x" << h << " box " << n;
            EXPECT_DOUBLE_EQ(box->y, o + Zy + rows[n]) << w << "x" << h << " box " << n;
            EXPECT_EQ(t.text("THUMB_woodbox_big_" + std::to_string(n) + "/tf_value_txt"),
                      root.GLB_ARRAY_SUFFLED_ANSWER[n]);
            // Each shadow lies directly under its box, at the box's lower edge.
            Element* shadow = t.game.find("SHADOW_BIG_WOODBOX" + std::to_string(n));
            ASSERT_NE(shadow, nullptr);
            EXPECT_EQ(root.getChildIndex(*shadow) + 1, root.getChildIndex(*box));
            EXPECT_DOUBLE_EQ(shadow->y, box->y + box->height() / 2);
            EXPECT_EQ(shadow->rotation, box->rotation);
        }
        // The whole cross stays on the screen.
        Rect bottom = t.box(2)->getBounds(&t.game.runtime().stage());
        EXPECT_LE(bottom.y + bottom.height, h) << w << "x" << h;
        Element* table = t.game.find("SPRITE_VIMBLE_TABLE");
        ASSERT_NE(table, nullptr);
        EXPECT_DOUBLE_EQ(table->x, w / 2.0);
        EXPECT_DOUBLE_EQ(table->y, Zy);
    }
}

TEST(CrossTable, VerticalOffsetIsCutNotRounded) {
    const std::pair<double, double> cases[] = {{1.5, 75}, {1.33, 66}, {1.0, 50}, {0.563, 28}};
    for (auto [ratio, o] : cases) {
        TableScene t;
        t.root.DEVICE_RATIO = ratio;
        t.root.PROCESS_CONSTRUCT_WOOD_BOX_PLATE();
        t.game.advance(250);
        const double Zy = t.root.zoneY(Shell::Zone::Table), Zh = t.root.zoneHeight(Shell::Zone::Table);
        EXPECT_DOUBLE_EQ(t.box(0)->y - (Zy + Zh / 4), o) << "ratio " << ratio;
        EXPECT_DOUBLE_EQ(t.box(0)->scaleX, ratio);
    }
}

TEST(CrossTable, TopAndBottomTiltClockwiseSidesCounterClockwise) {
    TableScene t;
    t.root.removeChild(*t.root.getChildByName("CHRONO_TIMER"));  // no timeout launches in between
    bool sawEveryTilt[2][8] = {};
    for (int question = 0; question < 40; ++question) {
        for (int n = 0; n < 4; ++n) {
            const double r = t.box(n)->rotation;
            const double sign = n % 2 == 0 ? 1 : -1;
            ASSERT_EQ(r, std::round(r));
            ASSERT_GE(r * sign, 3) << "question " << question << " box " << n;
            ASSERT_LE(r * sign, 10) << "question " << question << " box " << n;
            sawEveryTilt[n % 2][static_cast<int>(r * sign) - 3] = true;
        }
        t.root.CHALLENGE_LAUNCHER();
        t.game.advance(250);
    }
    for (auto& side : sawEveryTilt)
        for (bool seen : side) EXPECT_TRUE(seen);
}

TEST(CrossTable, ReplacingKeepsFourBoxesAndLeavesAGapWithoutThem) {
    TableScene t;
    ElementRef old = t.box(0);
    t.root.PROCESS_CONSTRUCT_WOOD_BOX_PLATE();
    t.game.advance(100);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(t.box(n), nullptr);
        EXPECT_EQ(t.game.find("SHADOW_BIG_WOODBOX" + std::to_string(n)), nullptr);
    }
    t.game.advance(120);
    EXPECT_FALSE(old);
    for (int n = 0; n < 4; ++n) EXPECT_NE(t.box(n), nullptr);
    EXPECT_FALSE(t.root.GLB_NEW_QUESTION_LAUNCHED);
}

// What a swipe through the boxes of a posed question enters, and whether it is judged good.
TEST(Swipe, EntersEachBoxOnceInTheOrderPassed) {
    struct Case {
        std::vector<int> path;
        std::vector<std::string> entry;
        bool good;
    };
    const Case cases[] = {
        {{1, 0}, {"-", "3"}, true},                         // a negative answer needs "-" first
        {{0, 1}, {"3", "-"}, false},                        // the same characters the other way round
        {{0}, {"3"}, false},                                // the right digit without its sign
        {{1, 0, 1, 0}, {"-", "3"}, true},                   // swiping back over entered boxes adds nothing
        {{0, 1, 2, 3, 2, 1}, {"3", "-", "1", "2"}, false},  // at most four
        {{3}, {"2"}, false},                                // press and release without moving
    };
    for (const Case& c : cases) {
        TableScene t;
        t.pose("-3", {"3", "-", "1", "2"});
        t.swipe(c.path);
        EXPECT_EQ(t.root.GLB_ARRAY_SLOT_VALUE_DECK, c.entry);
        EXPECT_EQ(t.root.GLB_SCORE_CHALLENGE, c.good ? 15 : 0);
        EXPECT_EQ(t.root.GLB_STAR_CHANCE, c.good ? 3 : 2);
    }
}

TEST(Swipe, DeckShowsTheEntryWhileTheFingerIsDown) {
    TableScene t;
    t.pose("123", {"1", "2", "3", "4"});
    t.pressOn(0);
    EXPECT_EQ(t.deckBoxes(), 1);
    for (int n : {1, 2, 3, 0, 1}) t.moveOnto(n);
    EXPECT_EQ(t.deckBoxes(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(t.text("BLOCK_DECK/WOOD_BOX_DECK_" + std::to_string(k) + "/tf_value_txt"),
                  std::to_string(k + 1));
    Element* deck = t.game.find("BLOCK_DECK");
    EXPECT_DOUBLE_EQ(t.game.find("BLOCK_DECK/WOOD_BOX_DECK_2")->x, deck->getChildByName("THUMB_2")->x);
    EXPECT_DOUBLE_EQ(t.game.find("BLOCK_DECK/WOOD_BOX_DECK_2")->y, deck->getChildByName("THUMB_0")->y + 7);
    // Released far from the table: judged, and the deck and flags are clear again.
    t.game.release(5, 5);
    EXPECT_EQ(t.deckBoxes(), 0);
    EXPECT_EQ(t.root.GLB_STAR_CHANCE, 2);
    EXPECT_FALSE(t.root.GLB_VIMBLETABLE_WOODBOX_1_HITTED || t.root.GLB_VIMBLETABLE_WOODBOX_4_HITTED);
}

TEST(Swipe, ABoxIsEnteredOnlyOverItsDrawnShape) {
    TableScene t;
    t.pose("1", {"1", "2", "3", "4"});
    // The outer corner of a tilted box's bounding rectangle lies off the box itself.
    Rect r = t.box(1)->getBounds(&t.game.runtime().stage());
    t.pressOn(0);
    t.game.move(r.x + r.width - 2, r.y + 2);
    t.game.backend().step();
    EXPECT_EQ(t.root.GLB_ARRAY_SLOT_VALUE_DECK, std::vector<std::string>{"1"});
    t.moveOnto(1);
    EXPECT_EQ(t.root.GLB_ARRAY_SLOT_VALUE_DECK, (std::vector<std::string>{"1", "2"}));
    t.game.release(5, 5);
}

TEST(Swipe, PressesAwayFromTheBoxesStartNothing) {
    TableScene t;
    // Between two questions no box exists; on the felt there is none to press.
    t.root.PROCESS_CONSTRUCT_WOOD_BOX_PLATE();
    t.game.advance(50);
    const Point gap = {t.root.stageRef().stageWidth() / 2.0, t.root.zoneY(Shell::Zone::Table) + 100};
    for (Point p : {gap, Point{10, t.root.zoneY(Shell::Zone::Table) + 10}}) {
        t.game.press(p.x, p.y);
        t.game.backend().step();
        t.game.release(p.x, p.y);
    }
    EXPECT_EQ(t.root.GLB_STAR_CHANCE, 3);
    EXPECT_FALSE(t.root.stageRef().hasEventListener(EventType::EnterFrame, "HIT_TEST_VIMBLE_TABLE"));
}

TEST(Swipe, ASwipeWhoseBoxesAreReplacedEndsUnjudgedAndTheNextStartsClean) {
    TableScene t;
    t.pose("12", {"1", "2", "3", "4"});
    t.pressOn(0);
    t.root.CHALLENGE_LAUNCHER();  // a question launch under the finger
    t.game.advance(250);
    // The finger, still down, passes over the new boxes: nothing is entered or shown.
    for (int n = 0; n < 4; ++n) t.moveOnto(n);
    EXPECT_EQ(t.deckBoxes(), 0);
    t.game.release(5, 5);
    EXPECT_EQ(t.root.GLB_STAR_CHANCE, 3);
    // The next press on a box enters that box alone.
    t.swipe({2});
    EXPECT_EQ(t.root.GLB_ARRAY_SLOT_VALUE_DECK, std::vector<std::string>{t.root.GLB_ARRAY_SUFFLED_ANSWER[2]});
}

TEST(FingerTrail, ANewWhiteStrokePerPressRemovedOnRelease) {
    TableScene t;
    const size_t before = t.root.numChildren();
    for (int press = 0; press < 2; ++press) {
        t.game.press(30, 40);
        ASSERT_EQ(t.root.numChildren(), before + 1);
        Element* trail = t.root.myShape_stylus.get();
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(t.root.getChildAt(t.root.numChildren() - 1), trail);
        ASSERT_EQ(trail->graphics().shapes().size(), 1u);
        const Shape& stroke = trail->graphics().shapes()[0];
        EXPECT_EQ(stroke.stroke.width, 20);
        EXPECT_EQ(stroke.stroke.paint.colour, Colour::hex(0xFFFFFF));
        t.root.stageRef().takeRedrawRequest();
        t.game.move(200, 300);
        EXPECT_TRUE(t.root.stageRef().takeRedrawRequest());
        EXPECT_EQ(stroke.ops.back().p1.x, 200);
        EXPECT_EQ(stroke.ops.back().p1.y, 300);
        t.game.release(200, 300);
        EXPECT_FALSE(t.root.myShape_stylus);
        EXPECT_EQ(t.root.numChildren(), before);
    }
    // Moves with no finger down draw nothing.
    t.game.move(10, 10);
    EXPECT_EQ(t.root.numChildren(), before);
}

}  // namespace
}  // namespace vimble
