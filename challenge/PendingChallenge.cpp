// Stand-ins until the cross table and the main menu land; each goes with the file that replaces it.
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::INIT_MAIN_MENU() {}

}  // namespace vimble
