// Connectivity: the internet flag, its probes and notices (not built yet: the flag stays false).
#include "services/Services.hpp"

namespace vimble {

void Services::onNetworkChange() {}
void Services::checkInternetConnection_INIT_BOOT() {}

}  // namespace vimble
