// Background and foreground: saves and the session arithmetic, Android's sound, the banner clock's stop.
#include <gtest/gtest.h>

#include "GameHarness.hpp"
#include "PlayerMoves.hpp"

namespace vimble {
namespace {

using namespace testing;

std::unique_ptr<GameHarness> menuGame(const std::string& platform = "WIN-test") {
    auto game = std::make_unique<GameHarness>(GameOptions{.platform = platform});
    passTermsScreen(*game);
    return game;
}

void deactivate(GameHarness& g) {
    g.runtime().notifyApp(AppNotice::Deactivate);
}
void activate(GameHarness& g) {
    g.runtime().notifyApp(AppNotice::Activate);
}

TEST(Lifecycle, ASessionAddsItsLengthInWholeSecondsHalvesUp) {
    const struct { int ms, seconds; } cases[] = {{1400, 1}, {1500, 2}, {0, 0}, {60000, 60}};
    for (const auto& c : cases) {
        auto game = menuGame();
        GAME_root& root = game->root();
        activate(*game);  // a session opens now
        const std::int32_t before = root.GLB_TOTAL_TIME_PLAYED;
        game->advance(c.ms);
        deactivate(*game);
        EXPECT_EQ(root.GLB_TOTAL_TIME_PLAYED - before, c.seconds) << c.ms << " ms";
        EXPECT_EQ(root.GLB_END_SESSION_DATE, game->runtime().clock().nowDateMs());
    }
}

TEST(Lifecycle, ASessionEndingBeforeItStartedAddsNothing) {
    auto game = menuGame();
    GAME_root& root = game->root();
    deactivate(*game);
    const std::int32_t total = root.GLB_TOTAL_TIME_PLAYED;
    activate(*game);
    // The system clock was set back: the session seems to end 5 s before it began.
    root.GLB_START_SESSION_DATE = game->runtime().clock().nowDateMs() + 5000;
    deactivate(*game);
    EXPECT_EQ(root.GLB_TOTAL_TIME_PLAYED, total);
}

TEST(Lifecycle, TheStoredTotalComesBackAndANewSessionOpensAtActivation) {
    auto game = menuGame();
    GAME_root& root = game->root();
    game->advance(3000);
    deactivate(*game);
    const std::int32_t stored = root.GLB_TOTAL_TIME_PLAYED;
    EXPECT_GE(stored, 3);
    game->advance(10000);  // in the background: not counted
    root.GLB_TOTAL_TIME_PLAYED = 0;
    activate(*game);
    EXPECT_EQ(root.GLB_TOTAL_TIME_PLAYED, stored);
    EXPECT_EQ(root.GLB_START_SESSION_DATE, game->runtime().clock().nowDateMs());

    // A restart on the same folder finds the player's coins and the time played.
    root.GLB_HARD_CURRENCY = 77;
    deactivate(*game);
    GameHarness again({.dataDir = game->dataDir()});
    again.advance(kBootDone);
    EXPECT_EQ(again.root().GLB_HARD_CURRENCY, 77);
    EXPECT_EQ(again.root().GLB_TOTAL_TIME_PLAYED, stored);
}

TEST(Lifecycle, AndroidSilencesInTheBackgroundAndPlaysMusicOnlyOnTheMenu) {
    for (bool onMenu : {true, false}) {
        SCOPED_TRACE(onMenu ? "on the main menu" : "in a challenge");
        auto game = menuGame("AND-test");
        GAME_root& root = game->root();
        if (!onMenu) startChallenge(*game);
        deactivate(*game);
        EXPECT_FALSE(root.SONG_ON);
        EXPECT_FALSE(root.SOUNDFX_ON);
        EXPECT_FALSE(root.mySongChannel);
        game->backend().platform().takeEvents();
        activate(*game);
        EXPECT_TRUE(root.SONG_ON);
        EXPECT_TRUE(root.SOUNDFX_ON);
        EXPECT_EQ(static_cast<bool>(root.mySongChannel), onMenu);
    }
    // Other platforms leave the sound alone.
    auto game = menuGame();
    deactivate(*game);
    EXPECT_TRUE(game->root().SONG_ON);
    EXPECT_TRUE(game->root().SOUNDFX_ON);
}

}  // namespace
}  // namespace vimble
