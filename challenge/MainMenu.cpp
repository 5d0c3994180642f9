// The main menu (not built yet).
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::INIT_MAIN_MENU() {}

}  // namespace vimble
