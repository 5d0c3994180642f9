// The cross table: four wooden boxes, the swipe and the answer deck (not built yet).
#include "shell/GAME_root.hpp"

namespace vimble {

// Until the boxes exist, a question counts as built at once.
void GAME_root::PROCESS_CONSTRUCT_WOOD_BOX_PLATE() { GLB_NEW_QUESTION_LAUNCHED = false; }

}  // namespace vimble
