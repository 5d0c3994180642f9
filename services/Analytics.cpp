// Analytics uploads of session data (not built yet).
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::COLLECT_DATA_n_SEND_AMPLITUDE() {}

}  // namespace vimble
