// Advertising: initialisation with the player's consent and the banner clock (not built yet).
#include "monetisation/Monetisation.hpp"

namespace vimble {

void Monetisation::INIT_AD_SDK() {}
void Monetisation::LAUNCH_ROUTINES_CLOCK() {}

}  // namespace vimble
