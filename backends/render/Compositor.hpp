// The software compositor of the headless backend: a draw list painted into one frame, and PNGs.
#pragma once

#include <filesystem>
#include <string>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/DrawList.hpp"
#include "backends/render/FrameDamage.hpp"

namespace vimble {

class Compositor {
public:
    enum class Redraw {
        ChangedAreas,  // only where this list differs from the last one composited
        Whole,         // every pixel, as if nothing had been composited before
    };

    // Composites into an ARGB32 frame of the list's size; the frame stays valid until the next call.
    // Either way the frame is the same: pixels outside the changed areas already hold the list.
    const Bitmap& composite(const DrawList& list, Redraw redraw = Redraw::ChangedAreas);
    // The areas the last call composited (the whole frame after a resize, none when nothing changed).
    const std::vector<PixelBox>& changedAreas() const { return changed_; }
    // Composites the list's quads over what an ARGB32 bitmap holds, as composite() would over the
    // pixels of the quads before them (the list's size and background are not used).
    static void paintOver(Bitmap& picture, const DrawList& list);

private:
    // The list over one box of the frame, clipped to it; over the background unless `over`.
    static void paint(cairo_t* cr, const DrawList& list, const PixelBox& box, bool over = false);

    Bitmap frame_;
    SurfacePtr surface_;
    FrameDamage damage_;
    std::vector<PixelBox> changed_;
};

// Writes the frame as a PNG; returns "" or a message naming the file and what went wrong.
std::string writePng(const Bitmap& frame, const std::filesystem::path& file);

}  // namespace vimble
