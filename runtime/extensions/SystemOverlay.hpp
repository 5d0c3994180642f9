// What a simulated device shows above the game, as its own system screens: a rewarded video with a
// countdown, a store sheet, a share sheet, and the banner strip. This is the model only (what is
// shown, where its buttons are, the countdown on the runtime clock); the window draws it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/device/Device.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/extensions/AdvertisingExtension.hpp"
#include "runtime/input/Keys.hpp"
#include "runtime/input/PointerInput.hpp"

namespace vimble {

class Stage;

enum class SheetKind { RewardedVideo, Store, Share };
// Confirm: Buy, Share, or a video watched to its end. Cancel: Cancel, or a video closed early.
enum class SheetChoice { Confirm, Cancel };

struct Sheet {
    SheetKind kind = SheetKind::Store;
    std::string title;   // the product's title; the share's heading; the video's caption
    std::string detail;  // the price; the shared text
    std::string note;    // the product's description; the shared link
    Ms duration{0};      // a video's length: the time until the reward
    // Runs once, after the sheet has gone.
    std::function<void(SheetChoice)> onDone;
};

struct SheetButton {
    std::string label;
    SheetChoice choice;
    Rect area;
    bool primary = false;
};

// Where a sheet's card and buttons go on a stage of a given size; drawing and pointer input both
// read it, so what is pressed is what is drawn.
struct SheetLayout {
    double unit = 1;  // one density-independent pixel, in stage pixels
    Rect panel;       // the card (the whole stage for a video)
    std::vector<SheetButton> buttons;
};

SheetLayout layoutSheet(SheetKind kind, int stageWidth, int stageHeight);
// The strip a banner fills across the stage.
Rect bannerStrip(BannerPosition position, int stageWidth, int stageHeight);

class SystemOverlay {
public:
    static constexpr Ms kVideoLength{5000};

    SystemOverlay(const Stage& stage, const Clock& clock);

    // Shows the sheet at once, or after those already waiting; the ticket names it for dismiss.
    std::uint64_t open(Sheet sheet);
    // Takes a sheet away, shown or waiting, without running its onDone: what it asked was answered
    // otherwise (by a script). A ticket of a sheet already gone does nothing.
    void dismiss(std::uint64_t ticket);
    // The sheet shown, or null.
    const Sheet* sheet() const { return sheets_.empty() ? nullptr : &sheets_.front().sheet; }
    SheetLayout layout() const;
    // Whole seconds left of the video shown, rounded up.
    int secondsLeft() const;
    // The button held down by a press that began on it, or -1.
    int pressedButton() const;

    void showBanner(BannerPosition position);
    void hideBanner();
    std::optional<Rect> banner() const;
    // A tap on the banner strip.
    void onBannerTap(std::function<void()> fn) { bannerTap_ = std::move(fn); }

    // Runs the video's countdown up to the clock's time; it holds while paused (the app is away).
    void tick();
    void setPaused(bool paused) { paused_ = paused; }

    // Sees a pointer event before the game does; true when the overlay took it. A sheet takes every
    // press and move; the banner takes presses on its strip; a release goes where its press went.
    bool takePointer(PointerAction action, Point p);
    // A sheet takes every key, so nothing behind it moves; Escape is its Cancel (the video's close).
    bool takeKey(Key key);

    bool visible() const { return sheet() || banner(); }
    // What is covered: the whole stage under a sheet, the strip for a banner alone.
    Rect bounds() const;
    // Changes whenever what is drawn changes (the stage's size aside).
    std::uint64_t version() const { return version_; }
    int stageWidth() const;
    int stageHeight() const;

private:
    void present();  // the front sheet starts being shown
    void finish(SheetChoice choice);
    int buttonAt(Point p) const;
    void changed() { ++version_; }

    const Stage& stage_;
    const Clock& clock_;
    struct Entry {
        std::uint64_t ticket;
        Sheet sheet;
    };
    std::deque<Entry> sheets_;
    std::uint64_t tickets_ = 0;
    std::uint64_t shownSerial_ = 0;  // names the sheet a press began on
    Ms remaining_{0};
    Ms lastTick_{0};
    bool paused_ = false;
    std::optional<BannerPosition> banner_;
    std::function<void()> bannerTap_;
    struct Press {
        bool active = false;
        bool onBanner = false;
        std::uint64_t serial = 0;
        int button = -1;
        bool over = false;  // the finger is still on the button it pressed
    } press_;
    std::uint64_t version_ = 1;
};

}  // namespace vimble
