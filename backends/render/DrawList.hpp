// One frame as a list of textured quads: what the window presents and the headless backend composites.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backends/render/Pixels.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/display/Graphics.hpp"

namespace vimble {

// Cairo's ARGB32: one native-endian 32-bit word a pixel, 0xAARRGGBB, colour PREMULTIPLIED by alpha
// (on little-endian machines the bytes are B, G, R, A). Rows of `stride` bytes, top row first.
// A consumer that wants straight alpha (SDL's software renderer does) divides by alpha on upload,
// or uploads as is and blends with "one, one minus source alpha".
struct Bitmap {
    int width = 0;
    int height = 0;
    int stride = 0;
    Pixels pixels;
    // Changes whenever the pixels do, so a window can keep its uploaded texture until then.
    std::uint64_t version = 0;
    // A rectangle of pixels (in the bitmap's own pixels) that are all fully opaque, empty when there
    // is none: whatever lies wholly under it need not be drawn. For a backdrop, most of it.
    Rect opaquePart;
};

// One picture, or one flat rectangle, placed on the stage. Pictures are drawn at the scale and rotation they
// are shown, so for art at rest the transform is a translation by whole pixels; a pure translation may be
// placed at rounded pixels. Art that is moving, turning or scaling carries the rest of its transform here.
struct DrawQuad {
    // Shared with the renderer's cache: the same pointer (and version) frame after frame until the
    // picture is drawn again, so a window can key its textures on it.
    std::shared_ptr<const Bitmap> bitmap;
    // From bitmap pixels (the top-left corner of pixel (0, 0) is (0, 0)) to stage pixels.
    Matrix transform;
    // Multiplies the picture's alpha (already the product of every ancestor's alpha).
    double alpha = 1;
    // Axis-aligned clip in stage pixels, when a rectangular mask applies.
    std::optional<Rect> clip;
    // A flat rectangle (a dimmed backdrop) comes without a bitmap: `fillArea`, whole stage pixels,
    // filled with this colour (straight alpha, before `alpha`).
    std::optional<Colour> fill;
    Rect fillArea;
};

// The overlap of two rectangles (empty when they do not meet).
Rect intersect(const Rect& r, const Rect& s);
// Out to whole pixels, with one more for the anti-aliased edge: what a picture of it may touch.
Rect pixelBox(const Rect& r);

// Where the quad lands on the stage, before any clip.
Rect placedArea(const DrawQuad& q);
// The stage area the quad paints over completely, as the compositor places it: an opaque flat
// rectangle all of it, a picture at its own size its opaque part.
std::optional<Rect> opaqueArea(const DrawQuad& q);

// Quads back to front, over the background colour; the list is the stage's size. A quad wholly
// covered by a later opaque picture placed without scaling or turning is left out.
struct DrawList {
    int width = 0;
    int height = 0;
    Colour background = Colour::hex(0x000000);
    std::vector<DrawQuad> quads;
};

}  // namespace vimble
