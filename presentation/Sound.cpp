// Music and sound effects: every sound of the game goes through these, each silent while its switch is off.
#include "challenge/Challenge.hpp"
#include "presentation/Presentation.hpp"

namespace vimble {

namespace {
constexpr const char* kMainMenuSong = "Song_main_menu";
}  // namespace

void Presentation::soundOn(bool on) {
    SONG_ON = on;
    SOUNDFX_ON = on;
}

void Presentation::Play_SONG() {
    Stop_SONG();
    if (!SONG_ON || !challenge().GLB_STEP_MAIN_MENU) return;
    mySongChannel = runtime().platform().sound().playMusic(kMainMenuSong, [this] { Song_main_Complete(); });
}

void Presentation::Stop_SONG() {
    // Stopping also drops the end listener, so a stopped song never loops.
    runtime().platform().sound().stop(mySongChannel);
    mySongChannel = {};
}

void Presentation::Song_main_Complete() {
    mySongChannel = {};
    Play_SONG();
}

void Presentation::playEffect(const char* asset) {
    if (!SOUNDFX_ON) return;
    mySoundChannel = runtime().platform().sound().playEffect(asset);
    TheSound = asset;
}

void Presentation::PlaySoundFX_GOOD_ANSWER() {
    playEffect("Sound_combi_hand_detected");
}
void Presentation::PlaySoundFX_LOOSE_STAR() {
    playEffect("Sound_loose_star");
}
void Presentation::PlaySoundFX_STARTING_BLOCK() {
    playEffect("Sound_starting_block");
}
void Presentation::PlaySoundFX_You_fail() {
    playEffect("Sound_youFail");
}
void Presentation::PlaySoundFX_Applause() {
    playEffect("Sound_applause");
}
void Presentation::PLAYSOUND_FX_WOOSH() {
    playEffect("Sound_woosh_open");
}
void Presentation::PlaySoundFX_Click_standard() {
    playEffect("Sound_click_standard");
}
void Presentation::PlaySound_iap_purchased() {
    playEffect("Sound_iap_purchased");
}
void Presentation::PLAY_SOUND_CASH_MACHINE() {
    playEffect("Sound_cash_machine");
}

}  // namespace vimble
