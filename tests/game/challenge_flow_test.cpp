// A challenge from the PLAY button to its end: the countdown, the first question's clock, the
// out-of-stars popup and its continue, the finish popup, a new challenge and the way back to the menu.
#include <gtest/gtest.h>

#include "PlayerMoves.hpp"
#include "runtime/storage/StoreDatabase.hpp"

namespace vimble {
namespace {

using namespace testing;

const std::vector<std::string> kChallengeScreen = {
    "BG_BOARD_n_DECK", "SPRITE_VIMBLE_TABLE", "BLACK_BOARD",    "SHADOW_BLACKBOARD",
    "CHRONO_TIMER",    "BLOCK_DECK",          "BLOCK_SCORE_AP", "BLOCK_STAR_CHANCE_GAUGE"};
const std::vector<std::string> kTopBar = {"BG_FREEBAR_TOP_GRADIENT", "BLOCK_HC_SC", "BLOCK_FREEBAR_LEVEL"};

std::unique_ptr<GameHarness> menuGame(GameOptions options = {}) {
    auto game = std::make_unique<GameHarness>(options);
    passTermsScreen(*game);
    game->backend().platform().takeEvents();
    return game;
}

// Ends a challenge after some good answers: empty entries until the stars are gone, then quit.
void finishAfter(GameHarness& game, int goodAnswers) {
    for (int i = 0; i < goodAnswers; ++i) answerRight(game);
    loseAllStars(game);
    game.tap("POPUP_OUT_OF_STARS/UI_box/btn_quit");
    game.advance(kPanelsSettled);
}

std::string visibleDigit(GameHarness& game) {
    std::string shown;
    for (const char* d : {"NUM_3", "NUM_2", "NUM_1"})
        if (Element* e = game.find(std::string("POPUP_STARTING_BLOCK/UI_box/") + d); e && e->visible)
            shown += d;
    return shown;
}

bool hasMusic(const std::vector<nlohmann::json>& events, const char* type) {
    for (const auto& e : events)
        if (e["type"] == type) return true;
    return false;
}

TEST(ChallengeStart, CountdownThreeTwoOneThenTheFirstQuestionOfTypeOne) {
    auto game = menuGame();
    game->tap("BTN_start_challenge");
    const std::int64_t clicked = game->backend().now().count();
    GAME_root& root = game->root();
    EXPECT_TRUE(root.GLB_STEP_ACTION_PHASE);
    EXPECT_FALSE(root.GLB_STEP_MAIN_MENU);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 3);
    EXPECT_EQ(root.GLB_ITERATION_STEP_DIFFI_GEN, 3);
    for (const auto& name : kChallengeScreen) EXPECT_NE(game->find(name), nullptr) << name;

    struct Moment {
        int ms;
        std::string digit;
    };
    const auto noQuestion = root.GLB_EQUATION_TO_SHOW;
    for (const Moment& m : std::vector<Moment>{{300, "NUM_3"},
                                               {1100, "NUM_3"},
                                               {1300, "NUM_2"},
                                               {1800, "NUM_2"},
                                               {2000, "NUM_1"},
                                               {2500, "NUM_1"}}) {
        game->advance(int(clicked + m.ms - game->backend().now().count()));
        EXPECT_EQ(visibleDigit(*game), m.digit) << "at " << m.ms << " ms";
        EXPECT_EQ(root.GLB_EQUATION_TO_SHOW, noQuestion) << "no question during the countdown";
    }
    game->advance(int(clicked + 2650 - game->backend().now().count()));
    ASSERT_TRUE(root.GLB_EQUATION_TO_SHOW);
    EXPECT_EQ(textOf(*game, "BLACK_BOARD/tf_equation_1_txt"), *root.GLB_EQUATION_TO_SHOW);
    EXPECT_NE(root.GLB_EQUATION_TO_SHOW, noQuestion);
    EXPECT_EQ(root.GLB_STEP_DIFFI_GENERAL, 1);
    EXPECT_EQ(root.GLB_EQUATION_TYPE_USED, 1);
    game->advance(300);
    EXPECT_EQ(game->find("POPUP_STARTING_BLOCK"), nullptr);
    EXPECT_NE(game->find("THUMB_woodbox_big_3"), nullptr);

    auto sounds = soundsIn(game->backend().platform().takeEvents());
    EXPECT_EQ(countOf(sounds, "Sound_starting_block"), 1);
    EXPECT_EQ(countOf(sounds, "Sound_woosh_open"), 1) << "the countdown panel slides in";
}

// From the main menu the first question runs on the clock started with the challenge screen.
TEST(ChallengeStart, FirstQuestionTimesOutEightSecondsAfterTheClick) {
    auto game = menuGame();
    game->tap("BTN_start_challenge");
    game->advance(7900);
    EXPECT_EQ(game->root().GLB_STAR_CHANCE, 3);
    game->advance(200);
    EXPECT_EQ(game->root().GLB_STAR_CHANCE, 2);
}

TEST(ChallengeStart, BlackboardSitsCentredInItsBandWithItsShadowBelow) {
    auto game = menuGame({.width = 360, .height = 780});
    game->tap("BTN_start_challenge");
    GAME_root& root = game->root();
    Element& board = *game->find("BLACK_BOARD");
    Element& shadow = *game->find("SHADOW_BLACKBOARD");
    EXPECT_NEAR(board.x + board.width() / 2, 180, 1e-9);
    EXPECT_NEAR(board.y + board.height() / 2,
                root.zoneY(Shell::Zone::Board) + root.zoneHeight(Shell::Zone::Board) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(shadow.x, board.x + board.width() / 2);
    EXPECT_DOUBLE_EQ(shadow.y, board.y + board.height());
    EXPECT_LT(root.getChildIndex(shadow), root.getChildIndex(board));
}

struct LossCase {
    const char* name;
    void (*loseOne)(GameHarness&);
};

class OutOfStars : public ::testing::TestWithParam<LossCase> {};

TEST_P(OutOfStars, ThirdLossOpensThePopupStopsTheClockAndCoversTheBoxes) {
    auto game = menuGame();
    startChallenge(*game);
    GAME_root& root = game->root();
    for (int i = 0; i < 2; ++i) GetParam().loseOne(*game);
    game->backend().platform().takeEvents();
    GetParam().loseOne(*game);
    auto events = game->backend().platform().takeEvents();
    ASSERT_NE(game->find("POPUP_OUT_OF_STARS"), nullptr);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 0);

    std::int64_t failAt = -1, wooshAt = -2;
    for (const auto& e : events) {
        if (e["type"] != "sound") continue;
        if (e["asset"] == "Sound_youFail") failAt = e["at"];
        if (e["asset"] == "Sound_woosh_open") wooshAt = e["at"];
    }
    EXPECT_EQ(failAt, wooshAt) << "fail and woosh together";

    game->advance(kPanelsSettled);
    const double W = 640, H = 1136;
    Element& dim = *game->find("POPUP_OUT_OF_STARS/bg_black_transparent");
    EXPECT_DOUBLE_EQ(dim.alpha, 0.6);
    Rect covered = dim.getBounds(&game->runtime().stage());
    EXPECT_NEAR(covered.width, W, 0.5);
    EXPECT_NEAR(covered.height, H, 0.5);
    EXPECT_NEAR(game->find("POPUP_OUT_OF_STARS/UI_box")->localToGlobal({0, 0}).y, H / 2, 1e-9);

    // The clock stays stopped and the boxes beneath take no swipe.
    answerEmpty(*game);
    game->advance(2 * kQuestionTime);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 0);
    EXPECT_EQ(countOf(game->childNames(), "POPUP_OUT_OF_STARS"), 1);
}

INSTANTIATE_TEST_SUITE_P(Losses, OutOfStars,
                         ::testing::Values(LossCase{"WrongAnswers", [](GameHarness& g) { answerEmpty(g); }},
                                           LossCase{"Timeouts",
                                                    [](GameHarness& g) { g.advance(kQuestionTime + 100); }}),
                         [](const ::testing::TestParamInfo<LossCase>& loss) { return loss.param.name; });

// The last star lost on the old boxes while the next question is still on its way: its boxes come
// in behind the popup, where no finger can reach them.
TEST(OutOfStars, AQuestionLaunchedUnderThePopupStaysBehindIt) {
    auto game = menuGame();
    startChallenge(*game);
    GAME_root& root = game->root();
    answerEmpty(*game);
    answerEmpty(*game);
    swipe(*game, *root.GLB_GOOD_ANSWER_STR);  // the next question comes 0.5 s later
    answerEmpty(*game);                       // on the old boxes, before it comes
    ASSERT_NE(game->find("POPUP_OUT_OF_STARS"), nullptr);
    game->advance(1000);
    std::vector<std::string> names = game->childNames();
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    for (int n = 0; n < 4; ++n) {
        const std::string box = "THUMB_woodbox_big_" + std::to_string(n);
        ASSERT_LT(at(box), static_cast<std::ptrdiff_t>(names.size())) << "the new boxes were built";
        EXPECT_LT(at(box), at("POPUP_OUT_OF_STARS")) << box;
    }
    answerEmpty(*game);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 0) << "the backdrop takes the press";
}

struct ContinueCase {
    const char* name;
    const char* platform;
    bool online;
    int rewardedCount;
    const char* adUnit;
};

class Continue : public ::testing::TestWithParam<ContinueCase> {};

// No video plays here: only a payout closes the popup, so it stays in every case.
TEST_P(Continue, CountsOnTheDesktopAndNamesTheReasonOnPhones) {
    const ContinueCase& c = GetParam();
    auto game = menuGame({.platform = c.platform});
    startChallenge(*game);
    loseAllStars(*game);
    GAME_root& root = game->root();
    root.I_C = c.online;
    game->tap("POPUP_OUT_OF_STARS/UI_box/btn_continue");
    game->advance(kPanelsSettled);
    EXPECT_EQ(root.GLB_TOTAL_ADS_REWARDED, c.rewardedCount);
    EXPECT_EQ(root.GLB_Ad_unit, c.adUnit);
    EXPECT_NE(game->find("POPUP_OUT_OF_STARS"), nullptr);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 0);
}

INSTANTIATE_TEST_SUITE_P(Platforms, Continue,
                         ::testing::Values(ContinueCase{"Desktop", "WIN-test", true, 1, "--"},
                                           ContinueCase{"PhoneOnline", "AND-test", true, 0,
                                                        "CONTINUE_CHALLENGE"},
                                           ContinueCase{"PhoneOffline", "AND-test", false, 0, "--"}),
                         [](const ::testing::TestParamInfo<ContinueCase>& c) { return c.param.name; });

struct BestCase {
    const char* name;
    std::int32_t bestBefore;
    bool newBest;
};

class Finish : public ::testing::TestWithParam<BestCase> {};

// One good answer scores 15: only a score above the best raises the ribbon and the applause, and
// the menu then shows the best at once.
TEST_P(Finish, ShowsScoreAndLevelAndANewBestOnlyWhenBeaten) {
    const BestCase& c = GetParam();
    auto game = menuGame();
    GAME_root& root = game->root();
    root.GLB_BEST_SCORE_CHALLENGE = c.bestBefore;
    startChallenge(*game);
    answerRight(*game);
    game->backend().platform().takeEvents();
    finishAfter(*game, 0);
    auto sounds = soundsIn(game->backend().platform().takeEvents());

    ASSERT_NE(game->find("POPUP_CHALLENGE_FINISH"), nullptr);
    EXPECT_EQ(game->find("POPUP_OUT_OF_STARS"), nullptr);
    EXPECT_EQ(textOf(*game, "POPUP_CHALLENGE_FINISH/UI_box/tf_score_amount_txt"), "15");
    EXPECT_EQ(textOf(*game, "POPUP_CHALLENGE_FINISH/UI_box/tf_level_amount_txt"),
              "Level " + std::to_string(root.GLB_GENERAL_LEVEL_PLAYER));
    EXPECT_NEAR(game->find("POPUP_CHALLENGE_FINISH/UI_box")->localToGlobal({0, 0}).y, 1136 / 2.0, 1e-9);
    Element& ribbon = *game->find("POPUP_CHALLENGE_FINISH/FLAG_BEST_SCORE");
    EXPECT_EQ(ribbon.visible, c.newBest);
    if (c.newBest) {
        EXPECT_NEAR(ribbon.localToGlobal({0, 0}).y, 0, 1e-9) << "hangs from the top edge";
    }
    EXPECT_EQ(countOf(sounds, "Sound_applause"), c.newBest ? 1 : 0);
    const std::int32_t best = c.newBest ? 15 : c.bestBefore;
    EXPECT_EQ(root.GLB_BEST_SCORE_CHALLENGE, best);

    game->tap("POPUP_CHALLENGE_FINISH/UI_box/btn_quit");
    game->advance(kPanelsSettled);
    EXPECT_EQ(textOf(*game, "BLOCK_BEST_SCORE/FLAG/tf_score_amount_txt"), std::to_string(best));
}

INSTANTIATE_TEST_SUITE_P(Bests, Finish,
                         ::testing::Values(BestCase{"Beaten", 0, true}, BestCase{"Equalled", 15, false},
                                           BestCase{"NotReached", 30, false}),
                         [](const ::testing::TestParamInfo<BestCase>& c) { return c.param.name; });

TEST(Finish, ShareOnlyBouncesAndThePopupStays) {
    auto game = menuGame();
    startChallenge(*game);
    finishAfter(*game, 0);
    game->tap("POPUP_CHALLENGE_FINISH/UI_box/btn_challenge_friend");
    EXPECT_NEAR(game->find("POPUP_CHALLENGE_FINISH/UI_box/btn_challenge_friend")->scaleX, 0.8, 0.05);
    game->advance(kPanelsSettled);
    EXPECT_DOUBLE_EQ(game->find("POPUP_CHALLENGE_FINISH/UI_box/btn_challenge_friend")->scaleX, 1);
}

// A new challenge keeps the challenge screen: the last question waits under the countdown, the
// stopped clock gives the first question no time limit, and the music stays off.
TEST(Finish, NewChallengeKeepsTheScreenAndItsFirstQuestionHasNoTimeLimit) {
    auto game = menuGame();
    startChallenge(*game);
    finishAfter(*game, 1);
    GAME_root& root = game->root();
    const std::string lastExpression = textOf(*game, "BLACK_BOARD/tf_equation_1_txt");
    Element* board = game->find("BLACK_BOARD");
    game->backend().platform().takeEvents();

    game->tap("POPUP_CHALLENGE_FINISH/UI_box/btn_reload");
    EXPECT_EQ(root.GLB_STAR_CHANCE, 3);
    EXPECT_EQ(root.GLB_SCORE_CHALLENGE, 0);
    EXPECT_EQ(textOf(*game, "BLOCK_SCORE_AP/tf_score_amount_txt"), "0");
    for (const char* star : {"STAR1", "STAR2", "STAR3"})
        EXPECT_TRUE(game->find(std::string("BLOCK_STAR_CHANCE_GAUGE/") + star)->visible) << star;
    EXPECT_FALSE(game->find("BLOCK_HC_SC/BTN_iap")->visible);
    game->advance(1000);
    EXPECT_NE(game->find("POPUP_STARTING_BLOCK"), nullptr);
    EXPECT_EQ(game->find("BLACK_BOARD"), board) << "not rebuilt";
    EXPECT_EQ(textOf(*game, "BLACK_BOARD/tf_equation_1_txt"), lastExpression);
    EXPECT_NE(game->find("THUMB_woodbox_big_0"), nullptr) << "the last boxes wait under the countdown";

    game->advance(kCountdown + 3 * kQuestionTime);
    EXPECT_EQ(root.GLB_STEP_DIFFI_GENERAL, 1);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 3) << "no timeout before the first judgement";
    EXPECT_EQ(game->find("POPUP_CHALLENGE_FINISH"), nullptr);
    EXPECT_FALSE(hasMusic(game->backend().platform().takeEvents(), "music_play"));

    answerEmpty(*game);  // the first judgement starts the clock again
    game->advance(kQuestionTime + 100);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 1);
}

// Back and forth twice: the challenge screen goes, the top bar is never doubled, the song restarts.
TEST(Finish, BackToTheMenuTearsTheChallengeDownAndKeepsOneTopBar) {
    auto game = menuGame();
    GAME_root& root = game->root();
    for (int round = 0; round < 2; ++round) {
        startChallenge(*game);
        finishAfter(*game, 0);
        game->backend().platform().takeEvents();
        game->tap("POPUP_CHALLENGE_FINISH/UI_box/btn_quit");
        game->advance(kPanelsSettled);

        auto names = game->childNames();
        for (const auto& name : kChallengeScreen)
            EXPECT_EQ(countOf(names, name), 0) << name << " round " << round;
        for (int n = 0; n < 4; ++n) EXPECT_EQ(countOf(names, "THUMB_woodbox_big_" + std::to_string(n)), 0);
        for (const auto& name : kTopBar) EXPECT_EQ(countOf(names, name), 1) << name << " round " << round;
        EXPECT_EQ(countOf(names, "POPUP_CHALLENGE_FINISH"), 0);
        EXPECT_EQ(countOf(names, "BTN_start_challenge"), 1);
        EXPECT_EQ(countOf(names, "BLOCK_BEST_SCORE"), 1);
        EXPECT_TRUE(game->find("BLOCK_HC_SC/BTN_iap")->visible);
        EXPECT_TRUE(root.GLB_STEP_MAIN_MENU);
        EXPECT_FALSE(root.GLB_STEP_ACTION_PHASE);
        EXPECT_TRUE(hasMusic(game->backend().platform().takeEvents(), "music_play"));
    }
}

// The popup's first frame already has the challenge on disk: a game killed from then on, before any
// pause saves, starts again showing that best score.
TEST(Finish, TheFinishedChallengeIsOnDiskBeforeThePopupIsDrawn) {
    auto game = menuGame();
    GAME_root& root = game->root();
    startChallenge(*game);
    answerRight(*game);
    loseAllStars(*game);
    game->tap("POPUP_OUT_OF_STARS/UI_box/btn_quit");
    game->backend().step();  // the popup's first frame, drawn once this returns
    ASSERT_NE(game->find("POPUP_CHALLENGE_FINISH"), nullptr);

    auto stored = StoreDatabase::readOnly(game->dataDir());
    LocalStore& stats = stored->store("SO_STATS");
    EXPECT_EQ(stats.getInt("best_score_challenge"), 15);
    EXPECT_EQ(stats.getInt("level_xp_amount"), root.GLB_XP_AMOUNT);
    EXPECT_EQ(stats.getInt("level_general_level_player"), root.GLB_GENERAL_LEVEL_PLAYER);

    // No deactivation: the game is gone as a killed one is, and a new one opens the folder.
    GameHarness again({.dataDir = game->dataDir()});
    again.advance(kBootDone + kPanelsSettled);
    EXPECT_EQ(again.root().GLB_BEST_SCORE_CHALLENGE, 15);
    EXPECT_EQ(textOf(again, "BLOCK_BEST_SCORE/FLAG/tf_score_amount_txt"), "15");
}

}  // namespace
}  // namespace vimble

namespace vimble::testing {
namespace {

// A leaving popup takes no second tap: "Menu" then "Play again" within its exit stays on the menu.
TEST(Finish, ASecondTapDuringTheExitDoesNothing) {
    auto game = menuGame();
    startChallenge(*game);
    finishAfter(*game, 0);
    game->tap("POPUP_CHALLENGE_FINISH/UI_box/btn_quit");
    game->tap("POPUP_CHALLENGE_FINISH/UI_box/btn_reload");
    game->advance(kPanelsSettled);
    EXPECT_TRUE(game->root().GLB_STEP_MAIN_MENU);
    EXPECT_FALSE(game->root().GLB_STEP_ACTION_PHASE);
    EXPECT_NE(game->find("BTN_start_challenge"), nullptr);
    EXPECT_EQ(game->find("POPUP_STARTING_BLOCK"), nullptr);
    EXPECT_EQ(game->find("CHRONO_TIMER"), nullptr);
}

// Two presses with no release between them (a release lost to a focus change) leave one trail.
TEST(FingerTrail, APressWithoutItsReleaseLeavesNoTrailBehind) {
    auto game = menuGame();
    startChallenge(*game);
    game->press(10, 10);
    game->press(20, 20);
    auto names = game->childNames();
    EXPECT_EQ(countOf(names, ""), 1);
    game->release(20, 20);
    EXPECT_EQ(countOf(game->childNames(), ""), 0);
}

}  // namespace
}  // namespace vimble::testing
