// Music and sound effects: every sound of the game goes through these, each silent while its switch is off.
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr const char* kMainMenuSong = "Song_main_menu";
}  // namespace

void GAME_root::Play_SONG() {
    Stop_SONG();
    if (!SONG_ON || !GLB_STEP_MAIN_MENU) return;
    mySongChannel = runtime_.platform().sound().playMusic(kMainMenuSong, [this] { Song_main_Complete(); });
}

void GAME_root::Stop_SONG() {
    // Stopping also drops the end listener, so a stopped song never loops.
    runtime_.platform().sound().stop(mySongChannel);
    mySongChannel = {};
}

void GAME_root::Song_main_Complete() {
    mySongChannel = {};
    Play_SONG();
}

void GAME_root::playEffect(const char* asset) {
    if (!SOUNDFX_ON) return;
    mySoundChannel = runtime_.platform().sound().playEffect(asset);
    TheSound = asset;
}

void GAME_root::PlaySoundFX_GOOD_ANSWER() {
    playEffect("Sound_combi_hand_detected");
}
void GAME_root::PlaySoundFX_LOOSE_STAR() {
    playEffect("Sound_loose_star");
}
void GAME_root::PlaySoundFX_STARTING_BLOCK() {
    playEffect("Sound_starting_block");
}
void GAME_root::PlaySoundFX_You_fail() {
    playEffect("Sound_youFail");
}
void GAME_root::PlaySoundFX_Applause() {
    playEffect("Sound_applause");
}
void GAME_root::PLAYSOUND_FX_WOOSH() {
    playEffect("Sound_woosh_open");
}
void GAME_root::PlaySoundFX_Click_standard() {
    playEffect("Sound_click_standard");
}
void GAME_root::PlaySound_iap_purchased() {
    playEffect("Sound_iap_purchased");
}
void GAME_root::PLAY_SOUND_CASH_MACHINE() {
    playEffect("Sound_cash_machine");
}

}  // namespace vimble
