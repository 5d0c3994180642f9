// Purchases: billing's initialisation and payments (not built yet).
#include "monetisation/Monetisation.hpp"

namespace vimble {

void Monetisation::INIT_INAPP_PAYMENT() {}

}  // namespace vimble
