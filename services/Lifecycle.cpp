// Activation and deactivation: saving stores and play time (not built yet).
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::START_LISTEN_ENTER_QUIT_APP() {}

}  // namespace vimble
