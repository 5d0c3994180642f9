// Turns SDL mouse and touch events into the game's single pointer, in stage pixels.
#pragma once

#include <SDL.h>

#include <optional>

#include "runtime/core/Runtime.hpp"

namespace vimble {

struct PointerEvent {
    PointerAction action;
    Point at;
};

// The game knows one pointer. The first finger down owns it until it lifts; other fingers are
// ignored. Mouse events that SDL synthesises from touches are dropped, since the finger events
// already carry them.
class PointerMapper {
public:
    // Window size in window coordinates and drawable size in pixels; they differ on high-DPI screens.
    void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    std::optional<PointerEvent> onEvent(const SDL_Event& event);

private:
    Point fromWindow(double x, double y) const;
    Point fromTouch(float x, float y) const;

    double scaleX_ = 1;
    double scaleY_ = 1;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;
};

}  // namespace vimble
