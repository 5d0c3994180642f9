// The player's named stores and the version file (being moved onto the SQLite stores).
#include "shell/GAME_root.hpp"

namespace vimble {

std::optional<std::string> GAME_root::readVersionFile() { return std::nullopt; }
void GAME_root::saveFile() {}
std::optional<std::int32_t> GAME_root::storedTutoStep() { return std::nullopt; }
void GAME_root::storeFirstTutoStep() {}
void GAME_root::SO_SAVE_TUTO_STEP() {}
void GAME_root::INIT_or_COLLECT_FREEBARVALUES() {}
void GAME_root::SO_SAVE_FREEBAR_VALUES() {}
void GAME_root::SO_GET_STATS() {}
void GAME_root::SO_SAVE_STATS() {}
void GAME_root::SO_GET_CORE_DATES() {}
void GAME_root::SO_SAVE_CORE_DATES() {}
void GAME_root::SO_GET_DATE_FIRST_LAUNCH() {}
void GAME_root::SO_SAVE_DATE_FIRST_LAUNCH() {}

}  // namespace vimble
