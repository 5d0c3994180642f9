// Advertising: initialisation with the player's consent and the banner clock (not built yet).
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::INIT_AD_SDK() {}
void GAME_root::LAUNCH_ROUTINES_CLOCK() {}

}  // namespace vimble
