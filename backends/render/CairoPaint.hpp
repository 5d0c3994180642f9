// Cairo drawing of vector content: shapes with their fills and strokes, and bitmaps as surfaces.
#pragma once

#include <cairo.h>

#include <memory>

#include "backends/render/DrawList.hpp"
#include "runtime/display/Graphics.hpp"

namespace vimble {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

cairo_matrix_t toCairo(const Matrix& m);

// A cleared bitmap of that size, laid out as Cairo wants it.
std::shared_ptr<Bitmap> makeBitmap(int width, int height);
// The same without its pixels yet: the thread that paints it allocates them, so a screen's large
// pictures do not fault their pages in one after another on the game's thread.
std::shared_ptr<Bitmap> bitmapWithoutPixels(int width, int height);
// Gives the bitmap its pixels, cleared.
void allocatePixels(Bitmap& bitmap);
// Gives the bitmap its pixels as the memory holds them: every row must be cleared or painted over
// before it is read (see clearRows).
void allocateUnclearedPixels(Bitmap& bitmap);
void clearRows(Bitmap& bitmap, int y0, int y1);
// A Cairo surface over the bitmap's pixels (no copy); the bitmap must outlive it. Cairo only
// reads through it when it is used as a source.
SurfacePtr surfaceOver(const Bitmap& bitmap);

// Appends the path of the shape to the context's current path.
void appendPath(cairo_t* cr, const std::vector<PathOp>& ops);
// Fills then strokes every shape in the context's current transform.
void paintGraphics(cairo_t* cr, const Graphics& graphics);

}  // namespace vimble
