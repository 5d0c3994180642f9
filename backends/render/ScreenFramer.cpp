// The sides of a framed screen, painted once per screen size, and the stage's quads in the column.
#include "backends/render/ScreenFramer.hpp"

#include <algorithm>
#include <cmath>

#include "backends/render/CairoPaint.hpp"

namespace vimble {

namespace {

// How dark the sides are over the art: enough that the column is plainly the game.
constexpr double kSideDim = 0.5;
// The shadow the column casts on the sides, in design pixels, and how dark it starts.
constexpr double kShadowWidth = 36;
constexpr double kShadowAlpha = 0.5;
// The side art repeats every this many design pixels (ten planks of the wall), so a very wide
// screen shows no edge.
constexpr double kArtPeriod = 1060;

// The art's shapes under its own transforms. The side art is shapes alone: a text or a mask in it
// is not drawn.
void paintShapes(cairo_t* cr, const Element& e, const Matrix& toDevice) {
    if (!e.visible || e.isMask() || e.alpha <= 0) return;
    const bool layer = e.alpha < 1;
    if (layer) cairo_push_group(cr);
    cairo_matrix_t m = toCairo(toDevice);
    cairo_set_matrix(cr, &m);
    paintGraphics(cr, e.graphics());
    for (size_t i = 0; i < e.numChildren(); ++i) {
        const Element& c = *e.getChildAt(i);
        paintShapes(cr, c, toDevice * c.localMatrix());
    }
    if (layer) {
        cairo_pop_group_to_source(cr);
        cairo_identity_matrix(cr);
        cairo_paint_with_alpha(cr, e.alpha);
    }
}

// One side, screen pixels [x0, x0 + width): the art laid from the column's left edge in both
// directions, dimmed, darker along the column's edge at `edgeX`.
std::shared_ptr<Bitmap> paintSide(const Element* art, const StageFrame& frame, int x0, int width,
                                  double resolution, double edgeX) {
    const int w = std::max(1, static_cast<int>(std::ceil(width * resolution)));
    const int h = std::max(1, static_cast<int>(std::ceil(frame.screenHeight * resolution)));
    std::shared_ptr<Bitmap> b = makeBitmap(w, h);
    SurfacePtr surface = surfaceOver(*b);
    ContextPtr cr(cairo_create(surface.get()));
    const Matrix toDevice = Matrix::scale(resolution, resolution) * Matrix::translate(-x0, 0);
    const double scale = double(frame.screenHeight) / StageFrame::kShapeHeight;
    const double period = kArtPeriod * scale;
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_paint(cr.get());
    if (art) {
        // The tiles that meet this side, each cut to its period.
        const double first = std::floor((x0 - frame.columnX) / period);
        for (double k = first; frame.columnX + k * period < x0 + width; ++k) {
            const double tileX = frame.columnX + k * period;
            cairo_save(cr.get());
            cairo_matrix_t m = toCairo(toDevice);
            cairo_set_matrix(cr.get(), &m);
            cairo_rectangle(cr.get(), tileX, 0, period, frame.screenHeight);
            cairo_clip(cr.get());
            paintShapes(cr.get(), *art, toDevice * Matrix::translate(tileX, 0) * Matrix::scale(scale, scale));
            cairo_restore(cr.get());
        }
    }
    cairo_matrix_t m = toCairo(toDevice);
    cairo_set_matrix(cr.get(), &m);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, kSideDim);
    cairo_paint(cr.get());
    const double shadow = kShadowWidth * scale;
    const double away = edgeX > x0 ? edgeX - shadow : edgeX + shadow;
    cairo_pattern_t* fade = cairo_pattern_create_linear(edgeX, 0, away, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, kShadowAlpha);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_set_source(cr.get(), fade);
    cairo_paint(cr.get());
    cairo_pattern_destroy(fade);
    cr.reset();
    cairo_surface_flush(surface.get());
    b->opaquePart = {0, 0, double(w), double(h)};
    return b;
}

}  // namespace

void ScreenFramer::paintSides(const Stage& stage) {
    const StageFrame& f = stage.screen();
    const int rightX = f.columnX + f.columnWidth;
    const int widest = std::max(f.columnX, f.screenWidth - rightX);
    const double pixels = double(widest) * f.screenHeight;
    const double resolution = pixels > kMaxSidePixels ? std::sqrt(kMaxSidePixels / pixels) : 1.0;
    auto place = [&](DrawQuad& q, int x0, int width, double edgeX) {
        q = {};
        if (width <= 0) return;
        auto b = paintSide(stage.sideArt(), f, x0, width, resolution, edgeX);
        b->version = ++version_;
        q.bitmap = std::move(b);
        q.transform = Matrix::translate(x0, 0) * Matrix::scale(1 / resolution, 1 / resolution);
        // A picture drawn at a lower resolution covers a little more than its side.
        if (resolution < 1) q.clip = Rect{double(x0), 0, double(width), double(f.screenHeight)};
    };
    place(left_, 0, f.columnX, f.columnX);
    place(right_, rightX, f.screenWidth - rightX, rightX);
    paintedFor_ = f;
    paintedArt_ = stage.sideArtVersion();
}

const DrawList& ScreenFramer::frame(const DrawList& stageList, const Stage& stage) {
    const StageFrame& f = stage.screen();
    if (!f.framed()) return stageList;
    if (!(paintedFor_ == f) || paintedArt_ != stage.sideArtVersion()) paintSides(stage);
    framed_.width = f.screenWidth;
    framed_.height = f.screenHeight;
    framed_.background = stageList.background;
    framed_.quads.clear();
    for (const DrawQuad* side : {&left_, &right_})
        if (side->bitmap) framed_.quads.push_back(*side);
    const Rect column = f.column();
    const Matrix move = Matrix::translate(f.columnX, 0);
    for (const DrawQuad& q : stageList.quads) {
        DrawQuad moved = q;
        moved.transform = move * q.transform;
        if (moved.fill) moved.fillArea = intersect(move.transformRect(q.fillArea), column);
        if (q.clip) {
            moved.clip = intersect(move.transformRect(*q.clip), column);
        } else {
            const Rect placed = placedArea(moved);
            if (placed.x < column.x || placed.right() > column.right()) moved.clip = column;
        }
        framed_.quads.push_back(std::move(moved));
    }
    return framed_;
}

}  // namespace vimble
