// Fitting the portrait window to a screen.
#include "backends/sdl/WindowPlacement.hpp"

#include <algorithm>

namespace vimble {

namespace {

// Title bars and frames are drawn outside the window's own box: this much of the usable height is
// left for them, never less than kMinMargin pixels.
constexpr int kMarginPercent = 10;
constexpr int kMinMargin = 64;

long overlap(const WindowBox& a, const WindowBox& b) {
    long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The box moved and resized as little as it takes to lie inside `screen` at no less than the
// smallest playable size.
WindowBox keepInside(WindowBox box, const WindowBox& screen) {
    box.width = std::clamp(box.width, std::min(kMinWindowWidth, screen.width), screen.width);
    box.height = std::clamp(box.height, std::min(kMinWindowHeight, screen.height), screen.height);
    box.x = std::clamp(box.x, screen.x, screen.x + screen.width - box.width);
    box.y = std::clamp(box.y, screen.y, screen.y + screen.height - box.height);
    return box;
}

}  // namespace

WindowBox fitPhoneWindow(const WindowBox& usable) {
    const int margin = std::max(usable.height * kMarginPercent / 100, kMinMargin);
    int height = std::max(usable.height - margin, kAspectHeight);
    int width = height * kAspectWidth / kAspectHeight;
    if (width > usable.width - margin / 2) {  // a screen narrower than it is tall
        width = std::max(usable.width - margin / 2, kAspectWidth);
        height = width * kAspectHeight / kAspectWidth;
    }
    WindowBox box{0, 0, width, height};
    box.x = usable.x + (usable.width - width) / 2;
    // Two thirds of the spare height above, where the title bar goes.
    box.y = usable.y + (usable.height - height) * 2 / 3;
    return box;
}

WindowBox chooseWindowBox(const std::optional<WindowBox>& remembered, const std::vector<WindowBox>& usable) {
    if (usable.empty()) return remembered.value_or(WindowBox{0, 0, 540, 960});
    if (remembered) {
        const long area = long(remembered->width) * remembered->height;
        for (const WindowBox& screen : usable)
            if (2 * overlap(*remembered, screen) >= area) return keepInside(*remembered, screen);
    }
    return fitPhoneWindow(usable.front());
}

bool opensFullScreen(bool remembered, bool sizeAsked, const std::vector<WindowBox>& usable) {
    if (remembered) return true;
    return !sizeAsked && !usable.empty() && usable.front().height > usable.front().width;
}

}  // namespace vimble
