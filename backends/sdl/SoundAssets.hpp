// The sound assets the game ships, by the names the game plays them under.
#pragma once

#include <array>
#include <string_view>

namespace vimble {

// Each is art/sounds/<name>.wav.
inline constexpr std::array<std::string_view, 10> kSoundAssets = {
    "Song_main_menu",      "Sound_combi_hand_detected",
    "Sound_loose_star",    "Sound_starting_block",
    "Sound_youFail",       "Sound_applause",
    "Sound_woosh_open",    "Sound_click_standard",
    "Sound_iap_purchased", "Sound_cash_machine",
};

}  // namespace vimble
