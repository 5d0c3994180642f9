// Activation and deactivation: saving stores and play time (not built yet).
#include "services/Services.hpp"

namespace vimble {

void Services::START_LISTEN_ENTER_QUIT_APP() {}

}  // namespace vimble
