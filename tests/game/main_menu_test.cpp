// The main menu: what the first menu shows, a second start, placement on small and large phones,
// the coin balance, the music, and the PLAY button's way out.
#include <gtest/gtest.h>

#include "PlayerMoves.hpp"

namespace vimble {
namespace {

using namespace testing;

const std::vector<std::string> kTopBar = {"BG_FREEBAR_TOP_GRADIENT", "BLOCK_HC_SC", "BLOCK_FREEBAR_LEVEL"};
const std::vector<std::string> kMenuOnly = {"BTN_start_challenge", "BLOCK_BEST_SCORE"};

TEST(MainMenu, FirstMenuAfterTheTermsScreenShowsTheNewPlayersValuesAndPlaysTheSong) {
    GameHarness game;
    game.advance(kBootDone);
    game.backend().platform().takeEvents();
    game.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
    game.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso");
    auto events = game.backend().platform().takeEvents();
    game.advance(kPanelsSettled);

    auto names = game.childNames();
    for (const auto& name : kTopBar) EXPECT_EQ(countOf(names, name), 1) << name;
    for (const auto& name : kMenuOnly) EXPECT_EQ(countOf(names, name), 1) << name;
    EXPECT_EQ(textOf(game, "BLOCK_HC_SC/coin_amount_txt"), "10");
    EXPECT_EQ(textOf(game, "BLOCK_BEST_SCORE/FLAG/tf_score_amount_txt"), "0");
    EXPECT_TRUE(game.find("BLOCK_HC_SC/BTN_iap")->visible);
    GAME_root& root = game.root();
    EXPECT_TRUE(root.GLB_STEP_MAIN_MENU);
    EXPECT_FALSE(root.GLB_STEP_ACTION_PHASE);

    int songs = 0;
    for (const auto& e : events) songs += e["type"] == "music_play" && e["asset"] == "Song_main_menu";
    EXPECT_EQ(songs, 1);
    EXPECT_EQ(countOf(soundsIn(events), "Sound_woosh_open"), 1) << "the pennant slides in";
}

TEST(MainMenu, SecondStartGoesStraightToTheMenu) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vimble-menu-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    {
        GameHarness first({.dataDir = dir});
        passTermsScreen(first);
    }
    {
        GameHarness second({.dataDir = dir});
        second.advance(kBootDone);
        EXPECT_EQ(second.find("popup_terms_services_ftux"), nullptr);
        EXPECT_NE(second.find("popup_loading_screen"), nullptr) << "the loading screen stays as the backdrop";
        EXPECT_NE(second.find("BTN_start_challenge"), nullptr);
        EXPECT_NE(second.find("BLOCK_HC_SC"), nullptr);
        EXPECT_TRUE(second.root().GLB_STEP_MAIN_MENU);
    }
    std::filesystem::remove_all(dir);
}

struct StageSize {
    int width, height;
};

class MenuOnStage : public ::testing::TestWithParam<StageSize> {};

// Settled, the menu's pieces stand inside the stage where a thumb can reach them.
TEST_P(MenuOnStage, PiecesSettleOnScreen) {
    GameHarness game({.width = GetParam().width, .height = GetParam().height});
    passTermsScreen(game);
    const double W = GetParam().width, H = GetParam().height, ratio = game.root().DEVICE_RATIO;
    Stage& stage = game.runtime().stage();

    Element& shade = *game.find("BG_FREEBAR_TOP_GRADIENT");
    EXPECT_DOUBLE_EQ(shade.y, 0);
    EXPECT_NEAR(shade.width(), W, 0.5);

    Element& coins = *game.find("BLOCK_HC_SC");
    EXPECT_NEAR(coins.x + coins.width(), W - 10 * ratio, 0.5);
    EXPECT_NEAR(game.find("BLOCK_FREEBAR_LEVEL")->y, coins.y + coins.height(), 1e-9)
        << "the level gauge hangs under the coins";

    Element& play = *game.find("BTN_start_challenge");
    EXPECT_NEAR(play.scaleX, 1.1 * ratio, 1e-9);
    EXPECT_NEAR(play.x, W / 2, 1e-9);
    EXPECT_NEAR(play.y, H - 2 * play.height(), 0.5);

    Element& flag = *game.find("BLOCK_BEST_SCORE/FLAG");
    EXPECT_NEAR(flag.x, 20 * ratio, 1e-9);
    EXPECT_DOUBLE_EQ(flag.y, 0) << "the pennant hangs from the top edge";

    for (const char* path :
         {"BLOCK_HC_SC", "BLOCK_FREEBAR_LEVEL", "BTN_start_challenge", "BLOCK_BEST_SCORE/FLAG"}) {
        Rect b = game.find(path)->getBounds(&stage);
        EXPECT_GE(b.x, 0) << path;
        EXPECT_LE(b.x + b.width, W) << path;
        EXPECT_LE(b.y + b.height, H) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, MenuOnStage,
                         ::testing::Values(StageSize{360, 780}, StageSize{1080, 1920}, StageSize{540, 1080}),
                         [](const ::testing::TestParamInfo<StageSize>& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

TEST(MainMenu, CoinBalanceShowsThousandsSeparated) {
    GameHarness game;
    passTermsScreen(game);
    for (auto [coins, shown] :
         std::vector<std::pair<int, std::string>>{{2520, "2,520"}, {999, "999"}, {1000000, "1,000,000"}}) {
        game.root().GLB_HARD_CURRENCY = coins;
        game.root().REFRESH_DISPLAY_HARD_SOFT_CURRENCY();
        EXPECT_EQ(textOf(game, "BLOCK_HC_SC/coin_amount_txt"), shown);
    }
}

TEST(MainMenu, PlaySnapsSmallThenLeavesWithThePennantAndStopsTheSong) {
    GameHarness game;
    passTermsScreen(game);
    game.backend().platform().takeEvents();
    game.tap("BTN_start_challenge");

    Element* play = game.find("BTN_start_challenge");
    ASSERT_NE(play, nullptr) << "still leaving";
    EXPECT_DOUBLE_EQ(play->scaleX, 0.5) << "snapped small, then shrinking away";
    EXPECT_FALSE(game.find("BLOCK_HC_SC/BTN_iap")->visible) << "no shop during a challenge";
    bool stopped = false;
    for (const auto& e : game.backend().platform().takeEvents())
        stopped = stopped || e["type"] == "music_stop";
    EXPECT_TRUE(stopped);

    game.advance(250);
    EXPECT_EQ(game.find("BTN_start_challenge"), nullptr);
    EXPECT_EQ(game.find("BLOCK_BEST_SCORE"), nullptr);
    for (const auto& name : kTopBar) EXPECT_EQ(countOf(game.childNames(), name), 1) << name << " stays";
}

// Tapped before the pennant has begun to drop, it still leaves instead of dropping in over the challenge.
TEST(MainMenu, PlayTappedAtOnceStillTakesThePennantAway) {
    GameHarness game;
    game.advance(kBootDone);
    game.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
    game.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso");
    game.advance(100);
    ASSERT_NE(game.find("BLOCK_BEST_SCORE"), nullptr);
    game.tap("BTN_start_challenge");
    game.advance(1500);
    EXPECT_EQ(game.find("BLOCK_BEST_SCORE"), nullptr);
}

}  // namespace
}  // namespace vimble
