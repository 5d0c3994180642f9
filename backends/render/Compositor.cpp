// Compositing with Cairo: untransformed pictures are copied at whole pixels, others resampled.
#include "backends/render/Compositor.hpp"

#include <algorithm>
#include <cmath>

namespace vimble {

namespace {

constexpr double kIdentityTolerance = 1e-6;

bool isTranslation(const Matrix& m) {
    return std::abs(m.a - 1) < kIdentityTolerance && std::abs(m.d - 1) < kIdentityTolerance &&
           std::abs(m.b) < kIdentityTolerance && std::abs(m.c) < kIdentityTolerance;
}

void clipTo(cairo_t* cr, const Rect& clip) {
    // Whole-pixel clips keep Cairo on its fast path.
    double x0 = std::round(clip.x), y0 = std::round(clip.y);
    cairo_rectangle(cr, x0, y0, std::round(clip.right()) - x0, std::round(clip.bottom()) - y0);
    cairo_clip(cr);
}

void fillRectangle(cairo_t* cr, const DrawQuad& q) {
    double alpha = q.fill->a * q.alpha;
    if (alpha <= 0 || q.fillArea.empty()) return;
    cairo_save(cr);
    if (q.clip) clipTo(cr, *q.clip);
    cairo_set_source_rgba(cr, q.fill->r, q.fill->g, q.fill->b, std::min(alpha, 1.0));
    cairo_rectangle(cr, q.fillArea.x, q.fillArea.y, q.fillArea.width, q.fillArea.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

const Bitmap& Compositor::composite(const DrawList& list, Redraw redraw) {
    if (!surface_ || frame_.width != list.width || frame_.height != list.height) {
        surface_.reset();
        frame_.width = std::max(0, list.width);
        frame_.height = std::max(0, list.height);
        frame_.stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, frame_.width);
        frame_.pixels.assign(static_cast<size_t>(frame_.stride) * static_cast<size_t>(frame_.height), 0);
        surface_ = surfaceOver(frame_);
        damage_.forget();
    }
    if (redraw == Redraw::Whole) damage_.forget();
    changed_ = damage_.update(list);
    if (changed_.empty()) return frame_;
    const bool whole = changed_.size() == 1 && changed_[0] == PixelBox{0, 0, frame_.width, frame_.height};

    ContextPtr cr(cairo_create(surface_.get()));
    if (!whole) {
        // Whole-pixel boxes: Cairo clips to them as a region, on its fast path.
        for (const PixelBox& b : changed_) cairo_rectangle(cr.get(), b.x, b.y, b.width, b.height);
        cairo_clip(cr.get());
    }
    paint(cr.get(), list, !whole);
    cr.reset();
    cairo_surface_flush(surface_.get());
    ++frame_.version;
    return frame_;
}

void Compositor::paint(cairo_t* cr, const DrawList& list, bool clipped) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, list.background.r, list.background.g, list.background.b, list.background.a);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    // A quad wholly outside the changed areas cannot touch them.
    auto touches = [&](const DrawQuad& q) {
        if (!clipped) return true;
        Rect r = q.fill
                     ? q.fillArea
                     : q.transform.transformRect({0, 0, double(q.bitmap->width), double(q.bitmap->height)});
        for (const PixelBox& b : changed_)
            if (r.x < b.x + b.width + 1 && b.x < r.right() + 1 && r.y < b.y + b.height + 1 &&
                b.y < r.bottom() + 1)
                return true;
        return false;
    };
    for (const DrawQuad& q : list.quads) {
        if (q.fill) {
            if (touches(q)) fillRectangle(cr, q);
            continue;
        }
        if (!q.bitmap || q.bitmap->width <= 0 || q.bitmap->height <= 0 || q.alpha <= 0 || !touches(q))
            continue;
        SurfacePtr source = surfaceOver(*q.bitmap);
        cairo_save(cr);
        if (q.clip) clipTo(cr, *q.clip);
        if (isTranslation(q.transform)) {
            cairo_set_source_surface(cr, source.get(), std::round(q.transform.tx),
                                     std::round(q.transform.ty));
        } else {
            // Resample only where the picture lands: a whole-pixel box around it.
            Rect on = q.transform.transformRect({0, 0, double(q.bitmap->width), double(q.bitmap->height)});
            double x0 = std::floor(on.x), y0 = std::floor(on.y);
            cairo_rectangle(cr, x0, y0, std::ceil(on.right()) - x0, std::ceil(on.bottom()) - y0);
            cairo_clip(cr);
            cairo_matrix_t m = toCairo(q.transform);
            cairo_transform(cr, &m);
            cairo_set_source_surface(cr, source.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        }
        if (q.alpha >= 1) {
            cairo_paint(cr);
        } else {
            cairo_paint_with_alpha(cr, q.alpha);
        }
        cairo_restore(cr);
    }
}

std::string writePng(const Bitmap& frame, const std::filesystem::path& file) {
    if (frame.width <= 0 || frame.height <= 0)
        return "cannot write " + file.string() + ": the frame is empty";
    SurfacePtr surface = surfaceOver(frame);
    cairo_status_t status = cairo_surface_write_to_png(surface.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        return "cannot write " + file.string() + ": " + cairo_status_to_string(status);
    return {};
}

}  // namespace vimble
