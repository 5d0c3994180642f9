// Stand-ins until the cross table and the main menu land; each goes with the file that replaces it.
#include "shell/GAME_root.hpp"

namespace vimble {

// Until the boxes exist, a question counts as built at once.
void GAME_root::PROCESS_CONSTRUCT_WOOD_BOX_PLATE() { GLB_NEW_QUESTION_LAUNCHED = false; }
void GAME_root::INIT_MAIN_MENU() {}

}  // namespace vimble
