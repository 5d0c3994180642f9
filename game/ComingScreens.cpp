// The screens the main menu may open, prepared as hidden copies while it shows.
#include "game/GAME_root.hpp"

namespace vimble {

void GAME_root::prepareComingScreens() {
    if (!GLB_STEP_MAIN_MENU) return;
    prepareChallengeScreen();
    prepareShop();
}

}  // namespace vimble
