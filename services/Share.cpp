// Sharing the best score (not built yet).
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::FACEBOOK_INIT_SDK() {}

}  // namespace vimble
