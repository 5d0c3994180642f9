// Advertising: initialisation with the player's consent and the banner clock (not built yet).
#include "monetisation/Monetisation.hpp"

namespace vimble {

void Monetisation::INIT_AD_SDK() {}
void Monetisation::LAUNCH_ROUTINES_CLOCK() {}
void Monetisation::STOP_ROUTINES_CLOCK() {
    motion().cancelCalls("LAUNCH_ROUTINES_CLOCK");
}
void Monetisation::onResume_AD_SDK() {}
void Monetisation::onPause_AD_SDK() {}

}  // namespace vimble
