// The simulated device's own screens: their layout, the video's countdown, and pointer input.
#include "runtime/extensions/SystemOverlay.hpp"

#include <algorithm>
#include <utility>

#include "runtime/display/Stage.hpp"

namespace vimble {

namespace {

// Phones lay system screens out in density-independent pixels; a 360 x 640 one is the reference.
double unitFor(int width, int height) {
    return std::max(0.25, std::min(width / 360.0, height / 640.0));
}

}  // namespace

SheetLayout layoutSheet(SheetKind kind, int stageWidth, int stageHeight) {
    SheetLayout l;
    const double u = l.unit = unitFor(stageWidth, stageHeight);
    const double w = stageWidth, h = stageHeight;
    if (kind == SheetKind::RewardedVideo) {
        l.panel = {0, 0, w, h};
        const double side = 44 * u;
        l.buttons.push_back({"Close", SheetChoice::Cancel, {w - 12 * u - side, 12 * u, side, side}});
        return l;
    }
    // A bottom sheet, as wide as a phone at most, so a wide window does not stretch it.
    const double width = std::min(w, 420 * u);
    const double height = std::min(h, (kind == SheetKind::Store ? 300 : 400) * u);
    l.panel = {(w - width) / 2, h - height, width, height};
    const double margin = 20 * u, gap = 12 * u, buttonHeight = 48 * u;
    const double buttonWidth = (width - 2 * margin - gap) / 2;
    const double y = l.panel.bottom() - margin - buttonHeight;
    l.buttons.push_back({"Cancel", SheetChoice::Cancel, {l.panel.x + margin, y, buttonWidth, buttonHeight}});
    l.buttons.push_back({kind == SheetKind::Store ? "Buy" : "Share",
                         SheetChoice::Confirm,
                         {l.panel.x + margin + buttonWidth + gap, y, buttonWidth, buttonHeight},
                         true});
    return l;
}

Rect bannerStrip(BannerPosition position, int stageWidth, int stageHeight) {
    const double height = std::min<double>(stageHeight, 56 * unitFor(stageWidth, stageHeight));
    return {0, position == BannerPosition::Top ? 0 : stageHeight - height, static_cast<double>(stageWidth),
            height};
}

SystemOverlay::SystemOverlay(const Stage& stage, const Clock& clock) : stage_(stage), clock_(clock) {}

int SystemOverlay::stageWidth() const {
    return stage_.stageWidth();
}
int SystemOverlay::stageHeight() const {
    return stage_.stageHeight();
}

std::uint64_t SystemOverlay::open(Sheet sheet) {
    sheets_.push_back({++tickets_, std::move(sheet)});
    if (sheets_.size() == 1) present();
    return tickets_;
}

void SystemOverlay::dismiss(std::uint64_t ticket) {
    auto it =
        std::find_if(sheets_.begin(), sheets_.end(), [&](const Entry& e) { return e.ticket == ticket; });
    if (it == sheets_.end()) return;
    const bool shown = it == sheets_.begin();
    sheets_.erase(it);
    if (!shown) return;
    if (sheets_.empty()) {
        changed();
    } else {
        present();
    }
}

void SystemOverlay::present() {
    ++shownSerial_;
    remaining_ = sheets_.front().sheet.duration;
    lastTick_ = clock_.elapsed();
    changed();
}

SheetLayout SystemOverlay::layout() const {
    return layoutSheet(sheet() ? sheet()->kind : SheetKind::Store, stageWidth(), stageHeight());
}

int SystemOverlay::secondsLeft() const {
    return static_cast<int>((std::max<Ms::rep>(remaining_.count(), 0) + 999) / 1000);
}

int SystemOverlay::pressedButton() const {
    bool onShownSheet = press_.active && !press_.onBanner && press_.serial == shownSerial_ && sheet();
    return onShownSheet && press_.over ? press_.button : -1;
}

void SystemOverlay::showBanner(BannerPosition position) {
    if (banner_ == position) return;
    banner_ = position;
    changed();
}

void SystemOverlay::hideBanner() {
    if (!banner_) return;
    banner_.reset();
    changed();
}

std::optional<Rect> SystemOverlay::banner() const {
    if (!banner_) return std::nullopt;
    return bannerStrip(*banner_, stageWidth(), stageHeight());
}

Rect SystemOverlay::bounds() const {
    if (sheet()) return {0, 0, static_cast<double>(stageWidth()), static_cast<double>(stageHeight())};
    return banner().value_or(Rect{});
}

void SystemOverlay::tick() {
    const Ms now = clock_.elapsed();
    const Ms elapsed = now - lastTick_;
    lastTick_ = now;
    if (!sheet() || sheet()->kind != SheetKind::RewardedVideo || paused_) return;
    const int shownSeconds = secondsLeft();
    remaining_ -= elapsed;
    if (remaining_ <= Ms{0}) {
        finish(SheetChoice::Confirm);
    } else if (secondsLeft() != shownSeconds) {
        changed();
    }
}

void SystemOverlay::finish(SheetChoice choice) {
    std::function<void(SheetChoice)> done = std::move(sheets_.front().sheet.onDone);
    sheets_.pop_front();
    if (!sheets_.empty()) {
        present();
    } else {
        changed();
    }
    if (done) done(choice);
}

bool SystemOverlay::takeKey(Key key) {
    if (!sheet()) return false;
    if (key == Key::Escape) finish(SheetChoice::Cancel);
    return true;
}

int SystemOverlay::buttonAt(Point p) const {
    const SheetLayout l = layout();
    for (size_t i = 0; i < l.buttons.size(); ++i)
        if (l.buttons[i].area.contains(p)) return static_cast<int>(i);
    return -1;
}

bool SystemOverlay::takePointer(PointerAction action, Point p) {
    switch (action) {
        case PointerAction::Press:
            if (sheet()) {
                press_ = {true, false, shownSerial_, buttonAt(p), true};
                if (press_.button >= 0) changed();
                return true;
            }
            if (auto strip = banner(); strip && strip->contains(p)) {
                press_ = {true, true, 0, -1, true};
                return true;
            }
            return false;
        case PointerAction::Move:
            if (press_.active && !press_.onBanner && press_.button >= 0) {
                bool over = press_.serial == shownSerial_ && buttonAt(p) == press_.button;
                if (over != press_.over) changed();
                press_.over = over;
            }
            // Over a sheet nothing reaches the game, not even a finger just passing.
            return press_.active || sheet();
        case PointerAction::Release: {
            if (!press_.active) return false;  // the game's own press ends in the game
            const Press press = std::exchange(press_, {});
            if (press.onBanner) {
                if (auto strip = banner(); strip && strip->contains(p) && bannerTap_) bannerTap_();
                return true;
            }
            if (press.button >= 0) changed();
            if (sheet() && press.serial == shownSerial_ && press.button >= 0 && buttonAt(p) == press.button)
                finish(layout().buttons[static_cast<size_t>(press.button)].choice);
            return true;
        }
    }
    return false;
}

}  // namespace vimble
