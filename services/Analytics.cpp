// Analytics uploads of session data (not built yet).
#include "services/Services.hpp"

namespace vimble {

void Services::COLLECT_DATA_n_SEND_AMPLITUDE() {}

}  // namespace vimble
