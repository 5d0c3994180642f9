// The song's loop, the two sound switches, and stopping music that never played.
#include <gtest/gtest.h>

#include "GameHarness.hpp"

namespace vimble {
namespace {

std::vector<std::string> typesOf(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e["type"].get<std::string>() + ":" + e.value("asset", ""));
    return out;
}

TEST(Music, TheSongLoopsOnlyWhileTheMainMenuIsCurrent) {
    testing::GameHarness game;
    GAME_root& root = game.root();
    auto& sound = game.backend().platform().recordedSound();
    root.GLB_STEP_MAIN_MENU = true;
    root.Play_SONG();
    game.backend().platform().takeEvents();

    sound.finishMusic();
    EXPECT_EQ(typesOf(game.backend().platform().takeEvents()),
              (std::vector<std::string>{"music_end:", "music_play:Song_main_menu"}))
        << "played again from its start";

    root.GLB_STEP_MAIN_MENU = false;  // a challenge began without stopping it: the end does not loop
    sound.finishMusic();
    EXPECT_EQ(typesOf(game.backend().platform().takeEvents()), (std::vector<std::string>{"music_end:"}));
}

TEST(Music, StoppingBeforeAnySongDoesNothingAndTheSwitchKeepsItOff) {
    testing::GameHarness game;
    GAME_root& root = game.root();
    game.backend().platform().takeEvents();
    root.Stop_SONG();
    EXPECT_TRUE(game.backend().platform().takeEvents().empty());
    root.GLB_STEP_MAIN_MENU = true;
    root.SONG_ON = false;
    root.Play_SONG();
    EXPECT_TRUE(game.backend().platform().takeEvents().empty());
}

TEST(Effects, SilentWhileSwitchedOffAndNothingPlaysLater) {
    testing::GameHarness game;
    GAME_root& root = game.root();
    game.backend().platform().takeEvents();
    root.SOUNDFX_ON = false;
    for (auto effect : {&GAME_root::PlaySoundFX_GOOD_ANSWER, &GAME_root::PlaySoundFX_LOOSE_STAR,
                        &GAME_root::PlaySoundFX_STARTING_BLOCK, &GAME_root::PlaySoundFX_You_fail,
                        &GAME_root::PlaySoundFX_Applause, &GAME_root::PLAYSOUND_FX_WOOSH,
                        &GAME_root::PlaySoundFX_Click_standard, &GAME_root::PlaySound_iap_purchased,
                        &GAME_root::PLAY_SOUND_CASH_MACHINE})
        (root.*effect)();
    game.advance(2000);
    root.SOUNDFX_ON = true;
    game.advance(2000);
    for (const auto& event : game.backend().platform().takeEvents())
        EXPECT_NE(event["type"], "sound") << "no effect waits to catch up: " << event.dump();
    root.PLAY_SOUND_CASH_MACHINE();
    EXPECT_EQ(typesOf(game.backend().platform().takeEvents()),
              (std::vector<std::string>{"sound:Sound_cash_machine"}));
}

}  // namespace
}  // namespace vimble
