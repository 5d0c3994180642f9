// Connectivity: the internet flag, its probes and notices (not built yet: the flag stays false).
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::onNetworkChange() {}
void GAME_root::checkInternetConnection_INIT_BOOT() {}

}  // namespace vimble
