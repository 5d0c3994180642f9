// Foreground tracking from window and app lifecycle events.
#include "backends/sdl/ActivityTracker.hpp"

namespace vimble {

std::optional<AppNotice> ActivityTracker::onEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            return update();
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            return update();
        case SDL_WINDOWEVENT:
            break;
        default:
            return std::nullopt;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
            visible_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        // Bringing a window back on screen brings it to the front, even where no window manager
        // hands it the keyboard focus (a bare X server), so it counts as focused too.
        case SDL_WINDOWEVENT_SHOWN:
            visible_ = true;
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        default:
            return std::nullopt;
    }
    return update();
}

std::optional<AppNotice> ActivityTracker::onQuit() {
    if (!active_) return std::nullopt;
    active_ = false;
    return AppNotice::Deactivate;
}

std::optional<AppNotice> ActivityTracker::update() {
    bool now = visible_ && !minimised_ && focused_ && !background_;
    if (now == active_) return std::nullopt;
    active_ = now;
    return now ? AppNotice::Activate : AppNotice::Deactivate;
}

}  // namespace vimble
