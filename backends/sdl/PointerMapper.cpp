// Mouse and finger events to stage pixels.
#include "backends/sdl/PointerMapper.hpp"

namespace vimble {

void PointerMapper::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    scaleX_ = windowWidth > 0 ? static_cast<double>(drawableWidth) / windowWidth : 1;
    scaleY_ = windowHeight > 0 ? static_cast<double>(drawableHeight) / windowHeight : 1;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

Point PointerMapper::fromWindow(double x, double y) const {
    return {x * scaleX_, y * scaleY_};
}

// Finger positions come normalised to 0..1 over the window.
Point PointerMapper::fromTouch(float x, float y) const {
    return {static_cast<double>(x) * drawableWidth_, static_cast<double>(y) * drawableHeight_};
}

std::optional<PointerEvent> PointerMapper::onEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || finger_)
                break;
            mouseDown_ = true;
            return PointerEvent{PointerAction::Press, fromWindow(event.button.x, event.button.y)};
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            return PointerEvent{PointerAction::Release, fromWindow(event.button.x, event.button.y)};
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
            return PointerEvent{PointerAction::Move, fromWindow(event.motion.x, event.motion.y)};
        case SDL_FINGERDOWN:
            if (finger_ || mouseDown_) break;
            finger_ = event.tfinger.fingerId;
            return PointerEvent{PointerAction::Press, fromTouch(event.tfinger.x, event.tfinger.y)};
        case SDL_FINGERMOTION:
            if (finger_ != event.tfinger.fingerId) break;
            return PointerEvent{PointerAction::Move, fromTouch(event.tfinger.x, event.tfinger.y)};
        case SDL_FINGERUP:
            if (finger_ != event.tfinger.fingerId) break;
            finger_.reset();
            return PointerEvent{PointerAction::Release, fromTouch(event.tfinger.x, event.tfinger.y)};
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace vimble
