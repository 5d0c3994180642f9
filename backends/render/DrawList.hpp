// One frame as a list of textured quads: what the window presents and the headless backend composites.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/Geometry.hpp"
#include "runtime/display/Graphics.hpp"

namespace vimble {

// Premultiplied ARGB32 pixels (Cairo's layout), rows of `stride` bytes.
struct Bitmap {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> pixels;
    // Changes whenever the pixels do, so a window can keep its uploaded texture until then.
    std::uint64_t version = 0;
};

struct DrawQuad {
    std::shared_ptr<const Bitmap> bitmap;
    // From bitmap pixels to stage pixels.
    Matrix transform;
    double alpha = 1;
    // Axis-aligned clip in stage pixels, when a rectangular mask applies.
    std::optional<Rect> clip;
};

struct DrawList {
    int width = 0;
    int height = 0;
    Colour background = Colour::hex(0x000000);
    std::vector<DrawQuad> quads;
};

}  // namespace vimble
