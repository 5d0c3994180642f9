// Presentation's face: music and sound effects, the first-run terms screen, the fireflies.
#pragma once

#include <cstdint>

#include "presentation/PresentationRecord.hpp"
#include "shell/GameRoot.hpp"

namespace vimble {

class Presentation : public virtual GameRoot, public PresentationRecord {
public:
    // --- sound (presentation/Sound.cpp)
    // Music and effects off while the app is frozen, on again when it resumes.
    void soundOn(bool on);
    void Play_SONG();
    void Stop_SONG();
    void Song_main_Complete();
    void PlaySoundFX_GOOD_ANSWER();
    void PlaySoundFX_LOOSE_STAR();
    void PlaySoundFX_STARTING_BLOCK();
    void PlaySoundFX_You_fail();
    void PlaySoundFX_Applause();
    void PLAYSOUND_FX_WOOSH();
    void PlaySoundFX_Click_standard();
    void PlaySound_iap_purchased();
    void PLAY_SOUND_CASH_MACHINE();

    // --- first-run terms screen (presentation/TermsScreen.cpp)
    void CONSTRUCT_TERMS_SERVICES_FTUX();

    // --- fireflies (presentation/Fireflies.cpp)
    void START_EMITION_FIREFLY();
    void EMIT_RANDOMN_FLY_PARTICLES(double atX, double atY, std::int32_t direction);

private:
    void playEffect(const char* asset);
};

}  // namespace vimble
