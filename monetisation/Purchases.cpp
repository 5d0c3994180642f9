// Purchases: the catalogue, its dictionary store and billing (not built yet).
#include "monetisation/Monetisation.hpp"

namespace vimble {

void Monetisation::INIT_GLB_ARRAY_IAP_DICTIONNARY() {}
void Monetisation::INIT_INAPP_PAYMENT() {}

}  // namespace vimble
