// Judging a swipe: score, stars, experience and level, the question timer and the answer bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TableScene.hpp"
#include "challenge/StarGauge.hpp"

namespace vimble {
namespace {

using testing::TableScene;

// The bars' windows as drawn in the art.
constexpr double kLevelMaskWidth = 140;
constexpr double kTimerMaskHeight = 120;

TEST(AnswerCheck, AGoodAnswerScoresAndBringsTheNextQuestionHalfASecondLater) {
    TableScene t;
    GAME_root& root = t.root;
    ElementRef oldBox = t.box(0);
    t.game.advance(3000);
    t.swipe(t.answerPath());
    t.mark();
    EXPECT_EQ(root.GLB_SCORE_CHALLENGE, 15);
    EXPECT_EQ(root.GLB_XP_AMOUNT, 3);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 3);
    EXPECT_EQ(root.GLB_ITERATION_STEP_DIFFI_GEN, 2);
    EXPECT_EQ(root.GLB_CHRONO_TIME_LEFT, 8);
    EXPECT_EQ(t.text("BLOCK_SCORE_AP/tf_score_amount_txt"), "15");
    EXPECT_NE(t.game.find("GOOD_ANSWER_BIG_ANIM"), nullptr);
    t.game.advance(20);
    EXPECT_EQ(t.soundsPlayed(), std::vector<std::string>{"Sound_combi_hand_detected"});

    // The old boxes stay for half a second, then 0.2 s without boxes, then the new ones.
    t.advanceToMark(480);
    EXPECT_TRUE(oldBox);
    t.advanceToMark(500);
    EXPECT_FALSE(oldBox);
    EXPECT_EQ(t.box(0), nullptr);
    t.advanceToMark(680);
    EXPECT_EQ(t.box(0), nullptr);
    t.advanceToMark(700);
    EXPECT_NE(t.box(0), nullptr);
}

// Four good answers climb one step of the ladder: the iteration counts 3, 2, 1, 0, then the step
// goes up and the iteration starts again at 3.
TEST(AnswerCheck, FourGoodAnswersClimbOneLadderStep) {
    TableScene t;
    GAME_root& root = t.root;
    struct After {
        std::int32_t step, iteration;
    };
    for (const After want : {After{1, 2}, After{1, 1}, After{1, 0}, After{2, 3}, After{2, 2}}) {
        t.swipe(t.answerPath());
        EXPECT_EQ(root.GLB_STEP_DIFFI_GENERAL, want.step);
        EXPECT_EQ(root.GLB_ITERATION_STEP_DIFFI_GEN, want.iteration);
        t.game.advance(700);  // the next question's boxes
    }
}

TEST(AnswerCheck, ALossCostsAStarAndKeepsOrReplacesTheQuestion) {
    enum class Loss { Wrong, Empty, Timeout };
    struct Case {
        Loss loss;
        bool questionReplaced;
    };
    for (Case c : {Case{Loss::Wrong, false}, Case{Loss::Empty, false}, Case{Loss::Timeout, true}}) {
        TableScene t;
        GAME_root& root = t.root;
        ElementRef box = t.box(0);
        switch (c.loss) {
            case Loss::Wrong:
                t.swipe(t.wrongPath());
                break;
            case Loss::Empty: {
                // Press and release within one frame: nothing entered.
                Point p = t.centreOf(0);
                t.game.press(p.x, p.y);
                t.game.release(p.x, p.y);
                EXPECT_TRUE(root.GLB_ARRAY_SLOT_VALUE_DECK.empty());
                break;
            }
            case Loss::Timeout:
                t.game.advance(7760);
                break;
        }
        EXPECT_EQ(root.GLB_STAR_CHANCE, 2);
        EXPECT_EQ(root.GLB_SCORE_CHALLENGE, 0);
        EXPECT_EQ(root.GLB_XP_AMOUNT, 1);
        EXPECT_FALSE(t.game.find("BLOCK_STAR_CHANCE_GAUGE/STAR3")->visible);
        EXPECT_TRUE(t.game.find("BLOCK_STAR_CHANCE_GAUGE/STAR2")->visible);
        EXPECT_NE(t.game.find("BAD_ANSWER_BIG_ANIM"), nullptr);
        EXPECT_EQ(root.GLB_CHRONO_TIME_LEFT, 8);
        t.game.advance(750);
        EXPECT_EQ(!box, c.questionReplaced);
        EXPECT_NE(t.box(0), nullptr);
    }
}

TEST(AnswerCheck, ThirdLossOnOneQuestionRunsOutOfStarsAndStopsTheTimer) {
    TableScene t;
    for (int loss = 0; loss < 3; ++loss) t.swipe(t.wrongPath());
    EXPECT_EQ(t.root.GLB_STAR_CHANCE, 0);
    EXPECT_NE(t.game.find("POPUP_OUT_OF_STARS"), nullptr);
    for (const char* star : {"STAR1", "STAR2", "STAR3"})
        EXPECT_FALSE(t.game.find(std::string("BLOCK_STAR_CHANCE_GAUGE/") + star)->visible);
    // Stopped: no timeout however long the player waits.
    t.game.advance(10000);
    EXPECT_EQ(t.root.GLB_STAR_CHANCE, 0);
    EXPECT_EQ(t.text("CHRONO_TIMER/chrono_amount_txt"), "8");
}

TEST(StarGauge, ShowsTheChancesLeftAndOtherValuesChangeNothing) {
    TableScene t;
    auto* gauge = dynamic_cast<BLOCK_STAR_CHANCE_gauge*>(t.game.find("BLOCK_STAR_CHANCE_GAUGE"));
    ASSERT_NE(gauge, nullptr);
    auto shown = [&] {
        std::string s;
        for (const char* star : {"STAR1", "STAR2", "STAR3"})
            s += t.game.find(std::string("BLOCK_STAR_CHANCE_GAUGE/") + star)->visible ? '*' : '.';
        return s;
    };
    // In order: each row starts from the stars the row before left.
    const std::pair<int, const char*> cases[] = {{2, "**."}, {4, "**."},  {1, "*.."}, {3, "***"},
                                                 {0, "..."}, {-1, "..."}, {7, "..."}};
    for (auto [chances, expected] : cases) {
        t.root.GLB_STAR_CHANCE = chances;
        gauge->UPDATE_DISPLAY_STAR_CHANCE();
        EXPECT_EQ(shown(), expected) << chances << " chances";
    }
    gauge->INIT_STAR_CHANCE();
    EXPECT_EQ(shown(), "***");
}

TEST(Experience, LevelUpAtTenTimesTheLevel) {
    struct Case {
        int level, xp, awards;
        int levelAfter, xpAfter, maxAfter;
    };
    const Case cases[] = {
        {1, 1, 4, 1, 9, 10},  // a new player: 3, 5, 7, 9
        {1, 1, 5, 2, 0, 10},  // 11 reaches 10: level 2, the maximum stays the old level's until the next
                              // award
        {1, 1, 6, 2, 2, 20},
        {2, 0, 10, 3, 0, 20},  // level n takes 5 n good answers from 0
        {3, 28, 1, 4, 0, 30},
    };
    for (const Case& c : cases) {
        TableScene t;
        t.root.GLB_GENERAL_LEVEL_PLAYER = c.level;
        t.root.GLB_XP_AMOUNT = c.xp;
        for (int i = 0; i < c.awards; ++i) t.root.INCREASE_STAR_AMOUNT();
        EXPECT_EQ(t.root.GLB_GENERAL_LEVEL_PLAYER, c.levelAfter) << "level " << c.level << " xp " << c.xp;
        EXPECT_EQ(t.root.GLB_XP_AMOUNT, c.xpAfter) << "level " << c.level << " xp " << c.xp;
        EXPECT_EQ(t.root.GLB_XP_MAX_REACH, c.maxAfter) << "level " << c.level << " xp " << c.xp;
    }
}

TEST(LevelGauge, FillsFromTheMaskLeftEdgeToItsRightEdge) {
    TableScene t;
    Element& bar = *t.game.find("BLOCK_FREEBAR_LEVEL/yellow_gauge");
    const Element& mask = *t.game.find("BLOCK_FREEBAR_LEVEL/mask_gauge");
    EXPECT_EQ(bar.mask(), &mask);
    struct Case {
        int level, xp, max;
        double filled;
    };
    const Case cases[] = {
        {1, 1, 250, 1.0 / 250}, {1, 0, 10, 0}, {3, 15, 30, 0.5}, {2, 20, 20, 1}, {2, 25, 20, 1}};
    for (const Case& c : cases) {
        t.root.GLB_GENERAL_LEVEL_PLAYER = c.level;
        t.root.GLB_XP_AMOUNT = c.xp;
        t.root.GLB_XP_MAX_REACH = c.max;
        t.root.UPDATE_DISPLAY_LVL();
        EXPECT_DOUBLE_EQ(bar.x, mask.x + c.filled * kLevelMaskWidth) << c.xp << "/" << c.max;
        EXPECT_EQ(t.text("BLOCK_FREEBAR_LEVEL/tf_level_amount_txt"), std::to_string(c.level));
    }
    // Five good answers of a new player: level 2 and an empty bar.
    t.root.GLB_GENERAL_LEVEL_PLAYER = 1;
    t.root.GLB_XP_AMOUNT = 1;
    for (int i = 0; i < 5; ++i) t.root.INCREASE_STAR_AMOUNT();
    EXPECT_EQ(t.text("BLOCK_FREEBAR_LEVEL/tf_level_amount_txt"), "2");
    EXPECT_DOUBLE_EQ(bar.x, mask.x);
}

TEST(QuestionTimer, TheNumberCountsSecondsAndTheBarDrainsQuarticallyToTheTimeout) {
    TableScene t;  // the timer started when it was built, 250 ms ago
    Element& bar = *t.game.find("CHRONO_TIMER/gauge_card_gen");
    const Element& mask = *t.game.find("CHRONO_TIMER/mask_gauge");
    EXPECT_EQ(bar.mask(), &mask);
    struct Sample {
        int atMs;
        const char* shown;
    };
    const Sample samples[] = {{500, "8"}, {1000, "7"}, {4000, "4"}, {7980, "1"}};
    int now = 250;
    for (Sample s : samples) {
        t.game.advance(s.atMs - now);
        now = static_cast<int>(t.game.runtime().now().count());
        EXPECT_EQ(t.text("CHRONO_TIMER/chrono_amount_txt"), s.shown) << "at " << now;
        const double p = now / 8000.0;
        EXPECT_NEAR(bar.y, mask.y + std::pow(p, 4) * kTimerMaskHeight, 1e-6) << "at " << now;
        EXPECT_EQ(t.root.GLB_STAR_CHANCE, 3);
    }
    t.game.advance(8020 - now);
    EXPECT_EQ(t.root.GLB_STAR_CHANCE, 2);
    EXPECT_EQ(t.text("CHRONO_TIMER/chrono_amount_txt"), "8");
    EXPECT_NEAR(bar.y, mask.y, 1);
}

TEST(ScoreBlock, BouncesOutAndBack) {
    TableScene t;
    t.swipe(t.answerPath());
    t.mark();
    Element& plate = *t.game.find("BLOCK_SCORE_AP/BG_WHITE");
    double peak = 0;
    for (int frame = 0; frame < 30; ++frame, t.game.backend().step()) peak = std::max(peak, plate.scaleX);
    EXPECT_NEAR(peak, 1.3, 1e-9);
    t.advanceToMark(900);
    EXPECT_DOUBLE_EQ(plate.scaleX, 1.0);
    EXPECT_DOUBLE_EQ(plate.scaleY, 1.0);
}

TEST(AnswerBursts, LiveAboutOneSecondAndAFifthAndComeOnlyOneAtATime) {
    struct Case {
        const char* name;
        const char* sound;
        bool good;
    };
    for (Case c : {Case{"GOOD_ANSWER_BIG_ANIM", "Sound_combi_hand_detected", true},
                   Case{"BAD_ANSWER_BIG_ANIM", "Sound_loose_star", false}}) {
        TableScene t;
        auto judge = [&] {
            t.root.GLB_ARRAY_SLOT_VALUE_DECK.assign(1, c.good ? *t.root.GLB_GOOD_ANSWER_STR : "");
            t.root.PLAYER_ANSWER_CHECKER();
        };
        judge();
        t.mark();
        ElementRef first = t.game.find(c.name);
        ASSERT_TRUE(first);
        // Off the table's input: a burst never takes a press.
        EXPECT_FALSE(first.get()->mouseEnabled || first.get()->mouseChildren);
        t.advanceToMark(900);
        EXPECT_EQ(t.soundsPlayed(), std::vector<std::string>{c.sound});
        judge();  // within 1.2 s: neither a second burst nor its sound
        EXPECT_EQ(t.game.find(c.name), first.get());
        t.advanceToMark(1150);
        EXPECT_TRUE(first) << c.name << " gone before its exit ends";
        t.advanceToMark(1250);
        EXPECT_FALSE(first) << c.name << " still there at 1.25 s";
        EXPECT_TRUE(t.soundsPlayed().empty());
    }
}

TEST(AnswerBursts, TakeNoPressesSoTheNextSwipeStartsAtOnce) {
    TableScene t;
    t.swipe(t.wrongPath());
    ASSERT_NE(t.game.find("BAD_ANSWER_BIG_ANIM"), nullptr);
    t.game.advance(100);
    t.swipe(t.wrongPath());
    EXPECT_EQ(t.root.GLB_STAR_CHANCE, 1);
}

}  // namespace
}  // namespace vimble
