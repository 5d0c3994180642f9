// Shapes, paints and strokes turned into Cairo calls.
#include "backends/render/CairoPaint.hpp"

#include <algorithm>

namespace vimble {

namespace {

using PatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

// The result owns its pattern. None gives an empty pointer, for which the deleter never runs;
// paintGraphics asks visible() before it calls this. The stops are added after the switch, for
// either gradient kind alike; a solid paint has to come without stops, as Cairo puts a pattern
// that is no gradient into an error state when one is added.
PatternPtr makePattern(const Paint& paint) {
    cairo_pattern_t* p = nullptr;
    switch (paint.kind) {
        case Paint::Kind::None:
            return {nullptr, cairo_pattern_destroy};
        case Paint::Kind::Solid:
            p = cairo_pattern_create_rgba(paint.colour.r, paint.colour.g, paint.colour.b, paint.colour.a);
            break;
        case Paint::Kind::Linear:
            p = cairo_pattern_create_linear(paint.from.x, paint.from.y, paint.to.x, paint.to.y);
            break;
        case Paint::Kind::Radial:
            // Offset 0 lies on the circle around `from`, offset 1 on the circle around `to`.
            p = cairo_pattern_create_radial(paint.from.x, paint.from.y, paint.innerRadius, paint.to.x,
                                            paint.to.y, paint.outerRadius);
            break;
    }
    for (const GradientStop& s : paint.stops)
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    // Past the ends a gradient keeps its end colours, as in the editor.
    if (paint.kind != Paint::Kind::Solid) cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    return {p, cairo_pattern_destroy};
}

// Round leaves the switch for the final return, so a value outside the enum also ends up round.
cairo_line_cap_t toCairo(LineCap cap) {
    switch (cap) {
        case LineCap::Butt:
            return CAIRO_LINE_CAP_BUTT;
        case LineCap::Square:
            return CAIRO_LINE_CAP_SQUARE;
        case LineCap::Round:
            break;
    }
    return CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t toCairo(LineJoin join) {
    switch (join) {
        case LineJoin::Miter:
            return CAIRO_LINE_JOIN_MITER;
        case LineJoin::Bevel:
            return CAIRO_LINE_JOIN_BEVEL;
        case LineJoin::Round:
            break;
    }
    return CAIRO_LINE_JOIN_ROUND;
}

}  // namespace

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t c;
    // Cairo takes the x column first: x' = a*x + c*y + tx and y' = b*x + d*y + ty, so (1, 0) lands
    // on (a + tx, b + ty).
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

std::shared_ptr<Bitmap> makeBitmap(int width, int height) {
    auto b = bitmapWithoutPixels(width, height);
    allocatePixels(*b);
    return b;
}

std::shared_ptr<Bitmap> bitmapWithoutPixels(int width, int height) {
    auto b = std::make_shared<Bitmap>();
    b->width = width;
    b->height = height;
    // Cairo refuses pixel data whose stride does not suit it, so the stride is asked of it: 400
    // bytes for a width of 100.
    b->stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    return b;
}

void allocatePixels(Bitmap& bitmap) {
    // Widened before multiplying, as the product of two ints could overflow. Zero bytes are
    // transparent black.
    bitmap.pixels.assign(static_cast<size_t>(bitmap.stride) * static_cast<size_t>(bitmap.height), 0);
}

void allocateUnclearedPixels(Bitmap& bitmap) {
    // Emptied first, so that a growing resize has no old pixels to carry over.
    bitmap.pixels.clear();
    bitmap.pixels.resize(static_cast<size_t>(bitmap.stride) * static_cast<size_t>(bitmap.height));
}

// Clears from y0 up to but not including y1, which needs 0 <= y0 <= y1 <= height. With a stride of
// 400, rows 2 to 5 are bytes 800 to 1999.
void clearRows(Bitmap& bitmap, int y0, int y1) {
    const auto stride = static_cast<size_t>(bitmap.stride);
    std::fill(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y0) * stride),
              bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y1) * stride), 0);
}

// The surface holds the bare data pointer, so the pixels must not be reallocated while it lives;
// Compositor::composite drops its surface before it assigns new ones.
SurfacePtr surfaceOver(const Bitmap& bitmap) {
    // Cairo's API has no read-only surface; a source surface is never written to.
    auto* data = const_cast<unsigned char*>(bitmap.pixels.data());
    return SurfacePtr(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap.width,
                                                          bitmap.height, bitmap.stride));
}

void appendPath(cairo_t* cr, const std::vector<PathOp>& ops) {
    for (const PathOp& op : ops) {
        switch (op.kind) {
            case PathOp::Kind::MoveTo:
                cairo_move_to(cr, op.p1.x, op.p1.y);
                break;
            case PathOp::Kind::LineTo:
                cairo_line_to(cr, op.p1.x, op.p1.y);
                break;
            case PathOp::Kind::CubicTo:
                // p1 and p2 are the control points, p3 the end.
                cairo_curve_to(cr, op.p1.x, op.p1.y, op.p2.x, op.p2.y, op.p3.x, op.p3.y);
                break;
            case PathOp::Kind::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

void paintGraphics(cairo_t* cr, const Graphics& graphics) {
    // Non-zero winding, as the hit test counts it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (const Shape& shape : graphics.shapes()) {
        if (shape.ops.empty()) continue;
        // appendPath adds to whatever path the context holds, so each shape starts from an empty
        // one.
        cairo_new_path(cr);
        appendPath(cr, shape.ops);
        if (shape.fill.visible()) {
            PatternPtr fill = makePattern(shape.fill);
            cairo_set_source(cr, fill.get());
            // Keeps the path for the stroke, which goes over the fill's edge.
            cairo_fill_preserve(cr);
        }
        if (shape.stroke.visible()) {
            PatternPtr stroke = makePattern(shape.stroke.paint);
            cairo_set_source(cr, stroke.get());
            // Measured in the context's transform: a width of 2 at a scale of 3 covers 6 pixels.
            cairo_set_line_width(cr, shape.stroke.width);
            cairo_set_line_cap(cr, toCairo(shape.stroke.cap));
            cairo_set_line_join(cr, toCairo(shape.stroke.join));
            cairo_stroke_preserve(cr);
        }
        // Both paint calls keep the path; dropped here, it cannot leak into the caller's next
        // drawing.
        cairo_new_path(cr);
    }
}

}  // namespace vimble
