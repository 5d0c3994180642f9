// Compositing with Cairo: untransformed pictures are copied at whole pixels, others resampled.
#include "backends/render/Compositor.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace vimble {

namespace {

// Small enough not to show: over 4096 pixels an error of 1e-6 in scale shifts the far edge by
// about 0.004 pixel.
constexpr double kIdentityTolerance = 1e-6;

// Decides whether paint() copies at rounded pixels or resamples. FrameDamage::differences() makes
// the same test with the same tolerance to find where pixels landed, so the two must change
// together.
bool isTranslation(const Matrix& m) {
    return std::abs(m.a - 1) < kIdentityTolerance && std::abs(m.d - 1) < kIdentityTolerance &&
           std::abs(m.b) < kIdentityTolerance && std::abs(m.c) < kIdentityTolerance;
}

// Both edges are rounded, not the width, so clips that share an edge still meet. From 10.4 with
// width 5.2 the edges become 10 and 16, six pixels. Clips only ever shrink, so the caller must
// save and restore around this.
void clipTo(cairo_t* cr, const Rect& clip) {
    // Whole-pixel clips keep Cairo on its fast path.
    double x0 = std::round(clip.x), y0 = std::round(clip.y);
    cairo_rectangle(cr, x0, y0, std::round(clip.right()) - x0, std::round(clip.bottom()) - y0);
    cairo_clip(cr);
}

void fillRectangle(cairo_t* cr, const DrawQuad& q) {
    // The two alphas multiply: a half-transparent colour on a quad at 0.5 is painted at 0.25. The
    // caller has checked that `fill` is set.
    double alpha = q.fill->a * q.alpha;
    if (alpha <= 0 || q.fillArea.empty()) return;
    cairo_save(cr);
    if (q.clip) clipTo(cr, *q.clip);
    cairo_set_source_rgba(cr, q.fill->r, q.fill->g, q.fill->b, std::min(alpha, 1.0));
    cairo_rectangle(cr, q.fillArea.x, q.fillArea.y, q.fillArea.width, q.fillArea.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

// From stage pixels to the picture's, in steps Cairo's fixed point holds exactly. Cairo otherwise
// rounds the matrix to its fixed point and corrects it at the centre of wherever each paint lands,
// so the same picture painted through two clips (two stripes, two changed areas) would sample a
// hair apart. The steps (1/32768 of the scale, 1/65536 of a pixel) shift no sample by more than a
// hundredth of a pixel inside a picture the size of the stage; the map is exact at its centre.
cairo_matrix_t samplingMatrix(const Matrix& transform, const Rect& on) {
    auto step = [](double v, double steps) { return std::round(v * steps) / steps; };
    const Matrix inverse = transform.inverted();
    cairo_matrix_t m;
    m.xx = step(inverse.a, 32768), m.yx = step(inverse.b, 32768);
    m.xy = step(inverse.c, 32768), m.yy = step(inverse.d, 32768);
    const Point centre{on.x + on.width / 2, on.y + on.height / 2};
    const Point source = inverse.apply(centre);
    m.x0 = step(source.x - (m.xx * centre.x + m.xy * centre.y), 65536);
    m.y0 = step(source.y - (m.yx * centre.x + m.yy * centre.y), 65536);
    return m;
}

// Pixman's format for the target's pixels.
cairo_format_t formatOf(const PixelTarget& pixels) {
    return pixels.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
}

}  // namespace

Compositor::Compositor(unsigned paintThreads, std::size_t pixelsPerStripe)
    : workers_(paintThreads > 0 ? std::make_unique<PaintWorkers>(paintThreads) : nullptr),
      pixelsPerStripe_(std::max<std::size_t>(pixelsPerStripe, 1)) {}

unsigned Compositor::defaultThreads() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    // Compositing is bound by memory: past three threads a full-stage frame gains little, and
    // each thread more is one more the system may pause in the middle of its stripe.
    constexpr unsigned kMaxThreads = 3;
    return std::min(kMaxThreads, PaintWorkers::defaultThreads());
#endif
}

Compositor::~Compositor() = default;
Compositor::Compositor(Compositor&&) noexcept = default;
Compositor& Compositor::operator=(Compositor&&) noexcept = default;

const Bitmap& Compositor::composite(const DrawList& list, Redraw redraw) {
    if (!surface_ || target_.pixels || frame_.width != list.width || frame_.height != list.height) {
        surface_.reset();
        target_ = {};
        frame_.width = std::max(0, list.width);
        frame_.height = std::max(0, list.height);
        frame_.stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, frame_.width);
        frame_.pixels.assign(static_cast<size_t>(frame_.stride) * static_cast<size_t>(frame_.height), 0);
        surface_ = surfaceOver(frame_);
        damage_.forget();
    }
    if (redraw == Redraw::Whole) damage_.forget();
    const PixelTarget pixels{frame_.pixels.data(), frame_.width, frame_.height, frame_.stride, false};
    if (paintChanges(surface_.get(), pixels, list)) ++frame_.version;
    return frame_;
}

const std::vector<PixelBox>& Compositor::compositeInto(const DrawList& list, const PixelTarget& target,
                                                       Redraw redraw) {
    if (!surface_ || !(target == target_)) {
        surface_.reset();
        frame_ = Bitmap{};  // a frame of its own is no longer needed
        target_ = target;
        surface_.reset(cairo_image_surface_create_for_data(target.pixels, formatOf(target), target.width,
                                                           target.height, target.stride));
        damage_.forget();
    }
    if (redraw == Redraw::Whole) damage_.forget();
    paintChanges(surface_.get(), target, list);
    return changed_;
}

bool Compositor::paintChanges(cairo_surface_t* surface, const PixelTarget& pixels, const DrawList& list) {
    changed_ = damage_.update(list);
    if (changed_.empty()) return false;
    const bool whole = changed_.size() == 1 && changed_[0] == PixelBox{0, 0, pixels.width, pixels.height};

    // Several stripes a thread, handed out as each finishes: a stripe across a turning picture
    // costs many across the backdrop alone, and a thread the machine wakes late loses less.
    constexpr std::size_t kStripesPerThread = 4;
    std::size_t count = workers_ ? pixelsIn(changed_, pixels.height) / pixelsPerStripe_ : 0;
    std::vector<RowSpan> stripes;
    if (count >= kFewestStripes)
        stripes = stripesOver(changed_, pixels.height,
                              unsigned(std::min(count, kStripesPerThread * (workers_->threads() + 1))));
    if (stripes.size() < 2) {
        paintBoxes(surface, list, changed_, whole);
        cairo_surface_flush(surface);
        return true;
    }
    // The stripes write disjoint rows through surfaces of their own; the pictures are only read.
    cairo_surface_flush(surface);
    std::vector<std::function<void()>> others;
    for (std::size_t i = 1; i < stripes.size(); ++i)
        others.emplace_back([&, rows = stripes[i]] { paintStripe(pixels, rows, list, changed_, whole); });
    workers_->run(others, [&] { paintStripe(pixels, stripes[0], list, changed_, whole); });
    cairo_surface_mark_dirty(surface);
    return true;
}

void Compositor::paintBoxes(cairo_surface_t* surface, const DrawList& list,
                            const std::vector<PixelBox>& boxes, bool whole) {
    ContextPtr cr(cairo_create(surface));
    for (const PixelBox& box : boxes) {
        cairo_save(cr.get());
        // Whole-pixel boxes keep Cairo on its fast path.
        if (!whole) {
            cairo_rectangle(cr.get(), box.x, box.y, box.width, box.height);
            cairo_clip(cr.get());
        }
        paint(cr.get(), list, box);
        cairo_restore(cr.get());
    }
}

void Compositor::paintStripe(const PixelTarget& pixels, const RowSpan& rows, const DrawList& list,
                             const std::vector<PixelBox>& boxes, bool whole) {
    std::vector<PixelBox> inside;
    for (const PixelBox& b : boxes)
        if (PixelBox in = withinRows(b, rows); in.height > 0) inside.push_back(in);
    // A surface of the stripe's own over its rows, in the stage's coordinates.
    SurfacePtr surface(cairo_image_surface_create_for_data(
        pixels.pixels + std::size_t(rows.top) * pixels.stride, formatOf(pixels), pixels.width,
        rows.bottom - rows.top, pixels.stride));
    cairo_surface_set_device_offset(surface.get(), 0, -rows.top);
    paintBoxes(surface.get(), list, inside, whole);
    cairo_surface_flush(surface.get());
}

void Compositor::paintOver(Bitmap& picture, const DrawList& list) {
    SurfacePtr surface = surfaceOver(picture);
    ContextPtr cr(cairo_create(surface.get()));
    paint(cr.get(), list, {0, 0, picture.width, picture.height}, true);
    cr.reset();
    cairo_surface_flush(surface.get());
}

void Compositor::paint(cairo_t* cr, const DrawList& list, const PixelBox& box, bool over) {
    const Rect area{double(box.x), double(box.y), double(box.width), double(box.height)};
    // Below the frontmost quad that hides the whole box nothing shows: start there.
    std::size_t first = list.quads.size();
    while (first > 0) {
        auto opaque = opaqueArea(list.quads[first - 1]);
        if (opaque && opaque->x <= area.x && opaque->y <= area.y && opaque->right() >= area.right() &&
            opaque->bottom() >= area.bottom())
            break;
        --first;
    }
    if (first > 0) {
        --first;
    } else if (!over) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, list.background.r, list.background.g, list.background.b, list.background.a);
        cairo_paint(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    for (std::size_t i = first; i < list.quads.size(); ++i) {
        const DrawQuad& q = list.quads[i];
        // A quad wholly outside the box cannot touch it (resampled ones reach a pixel further).
        Rect r = placedArea(q);
        if (r.x >= area.right() + 1 || r.right() + 1 <= area.x || r.y >= area.bottom() + 1 ||
            r.bottom() + 1 <= area.y)
            continue;
        if (q.fill) {
            fillRectangle(cr, q);
            continue;
        }
        // A picture without pixels (let go while a backdrop stood in for it) draws nothing.
        if (!q.bitmap || q.bitmap->width <= 0 || q.bitmap->height <= 0 || q.bitmap->pixels.empty() ||
            q.alpha <= 0)
            continue;
        // A picture shrunk to nothing has no way back to its pixels.
        if (std::abs(q.transform.determinant()) < kIdentityTolerance * kIdentityTolerance) continue;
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
            cairo_set_source_surface(cr, source.get(), 0, 0);
            cairo_matrix_t m = samplingMatrix(q.transform, on);
            cairo_pattern_set_matrix(cairo_get_source(cr), &m);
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
    // The pixels must already be allocated; this tests the size alone.
    if (frame.width <= 0 || frame.height <= 0)
        return "cannot write " + file.string() + ": the frame is empty";
    SurfacePtr surface = surfaceOver(frame);
    cairo_status_t status = cairo_surface_write_to_png(surface.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        return "cannot write " + file.string() + ": " + cairo_status_to_string(status);
    return {};
}

}  // namespace vimble
