// Sharing the best score (not built yet).
#include "services/Services.hpp"

namespace vimble {

void Services::FACEBOOK_INIT_SDK() {}

}  // namespace vimble
