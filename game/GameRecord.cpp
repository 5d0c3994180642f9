// The record as JSON, listed from the same field lists that declare it, and the integer conversion
// every field store follows.
#include "game/GameRecord.hpp"

#include "game/GAME_root.hpp"

namespace vimble {

std::int32_t toInteger(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::trunc(value);
    // Wrap modulo 2^32 as the platform's integers do.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    auto u = static_cast<std::uint32_t>(m);
    return static_cast<std::int32_t>(u);
}

nlohmann::json recordToJson(const GAME_root& r) {
    nlohmann::json j = nlohmann::json::object();
    VIMBLE_LAYOUT_FIELDS(VIMBLE_LIST_FIELD)
    VIMBLE_SHELL_FIELDS(VIMBLE_LIST_FIELD)
    VIMBLE_SERVICES_FIELDS(VIMBLE_LIST_FIELD)
    VIMBLE_PRESENTATION_FIELDS(VIMBLE_LIST_FIELD)
    VIMBLE_PLAYER_FIELDS(VIMBLE_LIST_FIELD)
    VIMBLE_MONETISATION_FIELDS(VIMBLE_LIST_FIELD)
    VIMBLE_CHALLENGE_FIELDS(VIMBLE_LIST_FIELD)
    return j;
}

}  // namespace vimble
