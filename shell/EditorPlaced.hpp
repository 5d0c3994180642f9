// The root's editor-placed children: the board container, the debug holder, the message band and the
// seven zone guides. Their instance names are the names of their art.
#pragma once

#include <array>

#include "shell/Shell.hpp"

namespace vimble {

constexpr const char* kBoardContainer = "BOARD_CONTAINER";
constexpr const char* kDebugHolder = "Debug_stats_memory_fps";
constexpr const char* kMessageBand = "Tracing_module";
constexpr const char* kMessageBandText = "tracing";

// In the order of Shell::Zone, which is also their order at the front of the layering order.
constexpr std::array<const char*, 7> kZoneGuides{
    "ZONING_SAFE_ZONE_NOTCH", "ZONING_HUD_AP_FREEBAR",   "ZONING_BOARD",        "ZONING_DECK",
    "ZONING_BOOSTERS_BOTTOM", "ZONING_SAFE_AREA_BOTTOM", "ZONING_VIMBLE_TABLE",
};

inline const char* zoneGuideName(Shell::Zone zone) {
    return kZoneGuides[static_cast<size_t>(zone)];
}

}  // namespace vimble
