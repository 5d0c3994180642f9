// The software compositor of the headless backend: a draw list painted into one frame, and PNGs.
#pragma once

#include <filesystem>
#include <string>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/DrawList.hpp"

namespace vimble {

class Compositor {
public:
    // Composites into an ARGB32 frame of the list's size; the frame stays valid until the next call.
    const Bitmap& composite(const DrawList& list);

private:
    Bitmap frame_;
    SurfacePtr surface_;
};

// Writes the frame as a PNG; returns "" or a message naming the file and what went wrong.
std::string writePng(const Bitmap& frame, const std::filesystem::path& file);

}  // namespace vimble
