// The firefly decoration (not built yet).
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::START_EMITION_FIREFLY() {}

}  // namespace vimble
