// Draws the simulated device's own screens (rewarded video, store sheet, share sheet, banner) with
// Cairo, as a phone's system screens look, from the overlay's model and its layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/DrawList.hpp"
#include "backends/render/FontLibrary.hpp"
#include "backends/render/OverlayText.hpp"
#include "runtime/extensions/SystemOverlay.hpp"

namespace vimble {

// The whole-pixel box of the stage the overlay's picture covers.
Rect pictureBox(const SystemOverlay& overlay);

class OverlayPainter {
public:
    OverlayPainter(const FontLibrary& fonts, CairoTextEngine& engine) : text_(fonts, engine) {}
    // A picture of what the overlay shows, the size of overlay.bounds(); the same picture until the
    // overlay or the stage's size changes.
    std::shared_ptr<const Bitmap> paint(const SystemOverlay& overlay);

private:
    void paintVideo(cairo_t* cr, const SystemOverlay& overlay, const Sheet& sheet, const SheetLayout& l);
    void paintStore(cairo_t* cr, const Sheet& sheet, const SheetLayout& l, int pressed);
    void paintShare(cairo_t* cr, const Sheet& sheet, const SheetLayout& l, int pressed);
    void paintCard(cairo_t* cr, const SheetLayout& l);
    void paintButtons(cairo_t* cr, const SheetLayout& l, int pressed, Colour accent);
    void paintBanner(cairo_t* cr, Rect strip, double unit);

    OverlayText text_;
    std::shared_ptr<const Bitmap> picture_;
    std::uint64_t version_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The game's frame with the device's own screens drawn over it: what the window presents and what a
// headless screenshot shows. The fonts load the first time something is shown.
class OverlayLayer {
public:
    explicit OverlayLayer(std::filesystem::path fontsDir) : fontsDir_(std::move(fontsDir)) {}
    // The game's list itself when nothing is shown; otherwise a copy with the overlay on top.
    const DrawList& over(const DrawList& game, const SystemOverlay* overlay);

private:
    std::filesystem::path fontsDir_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<CairoTextEngine> engine_;
    std::unique_ptr<OverlayPainter> painter_;
    DrawList combined_;
};

}  // namespace vimble
