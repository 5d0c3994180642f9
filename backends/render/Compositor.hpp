// The software compositor of the headless backend: a draw list painted into one frame, and PNGs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/DrawList.hpp"
#include "backends/render/FrameDamage.hpp"
#include "backends/render/PaintWorkers.hpp"
#include "backends/render/Stripes.hpp"

namespace vimble {

// Pixels a caller owns and keeps between frames (a window's own), 32 bits a pixel, xRGB or ARGB in
// the layout of Cairo's (premultiplied) ARGB32.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool opaque = true;  // the alpha byte is unused: the frame is opaque anyway
    bool operator==(const PixelTarget&) const = default;
};

class Compositor {
public:
    // A stripe holds about this many changed pixels; a change of fewer than kFewestStripes
    // stripes' worth stays on the caller's thread, as waking the threads would cost about what
    // they save (measured at full HD: about 200,000 pixels, a tenth of the stage).
    static constexpr std::size_t kPixelsPerStripe = 64 * 1024;
    static constexpr std::size_t kFewestStripes = 3;

    // paintThreads: threads of its own beside the caller's that composite large changes in
    // horizontal stripes side by side, to the same bytes as one thread would; 0: the caller's alone.
    explicit Compositor(unsigned paintThreads = 0, std::size_t pixelsPerStripe = kPixelsPerStripe);
    // The threads of a game's compositor on this machine: up to three, none in a browser, whose
    // threads all come from a pool made before main.
    static unsigned defaultThreads();
    ~Compositor();
    Compositor(Compositor&&) noexcept;
    Compositor& operator=(Compositor&&) noexcept;

    enum class Redraw {
        ChangedAreas,  // only where this list differs from the last one composited
        Whole,         // every pixel, as if nothing had been composited before
    };

    // Composites into an ARGB32 frame of the list's size; the frame stays valid until the next call.
    // Either way the frame is the same: pixels outside the changed areas already hold the list.
    const Bitmap& composite(const DrawList& list, Redraw redraw = Redraw::ChangedAreas);
    // As composite(), into the target instead of a frame of its own, so no frame is allocated; the
    // list must be the target's size. A target other than the last call's is composited whole.
    // Returns the areas composited.
    const std::vector<PixelBox>& compositeInto(const DrawList& list, const PixelTarget& target,
                                               Redraw redraw = Redraw::ChangedAreas);
    // The areas the last call composited (the whole frame after a resize, none when nothing changed).
    const std::vector<PixelBox>& changedAreas() const { return changed_; }
    // Composites the list's quads over what an ARGB32 bitmap holds, as composite() would over the
    // pixels of the quads before them (the list's size and background are not used).
    static void paintOver(Bitmap& picture, const DrawList& list);

private:
    // The list over one box of the frame, clipped to it; over the background unless `over`.
    static void paint(cairo_t* cr, const DrawList& list, const PixelBox& box, bool over = false);
    // The changed areas of the list composited onto the surface over the pixels; false when none
    // changed.
    bool paintChanges(cairo_surface_t* surface, const PixelTarget& pixels, const DrawList& list);
    // The list over the boxes, each clipped to itself unless it is the whole surface.
    static void paintBoxes(cairo_surface_t* surface, const DrawList& list, const std::vector<PixelBox>& boxes,
                           bool whole);
    // The boxes' parts inside the rows, composited through a surface over the rows alone.
    static void paintStripe(const PixelTarget& pixels, const RowSpan& rows, const DrawList& list,
                            const std::vector<PixelBox>& boxes, bool whole);

    std::unique_ptr<PaintWorkers> workers_;  // none without threads of its own
    std::size_t pixelsPerStripe_;

    Bitmap frame_;
    SurfacePtr surface_;
    FrameDamage damage_;
    std::vector<PixelBox> changed_;
    PixelTarget target_;  // the last compositeInto's, with surface_ over it
};

// Writes the frame as a PNG; returns "" or a message naming the file and what went wrong.
std::string writePng(const Bitmap& frame, const std::filesystem::path& file);

}  // namespace vimble
