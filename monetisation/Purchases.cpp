// Purchases: the catalogue, its dictionary store and billing (not built yet).
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::INIT_GLB_ARRAY_IAP_DICTIONNARY() {}
void GAME_root::INIT_INAPP_PAYMENT() {}

}  // namespace vimble
