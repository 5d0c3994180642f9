// Keyboard events of the window: the keys the game hears, and the ones the window keeps for itself.
#pragma once

#include <SDL.h>

#include <optional>
#include <variant>

#include "runtime/input/Keys.hpp"

namespace vimble {

// F11 and Alt+Enter: the window goes to or leaves full screen; the game never hears them.
struct ToggleFullscreen {
    bool operator==(const ToggleFullscreen&) const = default;
};
// M: the window mutes or unmutes all sound, a desktop preference the game's switches know nothing of.
struct ToggleMute {
    bool operator==(const ToggleMute&) const = default;
};

using KeyAction = std::variant<std::monostate, Key, ToggleFullscreen, ToggleMute>;

// One action per key press, none for releases and for the repeats of a held key (a held arrow
// enters its box once). Keys by their meaning on the player's layout, so M is where M is printed.
KeyAction mapKey(const SDL_Event& event);

}  // namespace vimble
