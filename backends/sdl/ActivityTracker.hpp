// Whether the game is in the foreground, from the window's lifecycle events; one notice per change.
#pragma once

#include <SDL.h>

#include <optional>

#include "runtime/core/Runtime.hpp"

namespace vimble {

// A window can be minimised, hidden, unfocused or sent to the background (on a phone) at once, and
// the platforms report these in varying orders and with repeats. The game only wants to hear that
// it left the foreground and that it came back, once each, so one "active" state is derived from
// all of them and a notice is raised only when that state flips.
class ActivityTracker {
public:
    // The app starts in the foreground: start-up itself opens the first play session.
    std::optional<AppNotice> onEvent(const SDL_Event& event);
    // The window is closing: a last deactivation lets the game save, unless it is already inactive.
    std::optional<AppNotice> onQuit();
    bool active() const { return active_; }

private:
    std::optional<AppNotice> update();

    bool visible_ = true;
    bool minimised_ = false;
    bool focused_ = true;
    bool background_ = false;
    bool active_ = true;
};

}  // namespace vimble
