// Where a quad lands, and what it hides.
#include "backends/render/DrawList.hpp"

#include <algorithm>
#include <cmath>

namespace vimble {

Rect intersect(const Rect& r, const Rect& s) {
    double x0 = std::max(r.x, s.x), y0 = std::max(r.y, s.y);
    double x1 = std::min(r.right(), s.right()), y1 = std::min(r.bottom(), s.bottom());
    // Rectangles that do not meet would give a negative size: 0 to 10 against 20 to 30 is clamped
    // to width 0.
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

Rect pixelBox(const Rect& r) {
    // Edges at 2.3 and 5.6 become 1 and 7.
    double x0 = std::floor(r.x) - 1, y0 = std::floor(r.y) - 1;
    return {x0, y0, std::ceil(r.right()) + 1 - x0, std::ceil(r.bottom()) + 1 - y0};
}

Rect placedArea(const DrawQuad& q) {
    if (q.fill) return q.fillArea;
    if (!q.bitmap) return {};
    return q.transform.transformRect({0, 0, double(q.bitmap->width), double(q.bitmap->height)});
}

std::optional<Rect> opaqueArea(const DrawQuad& q) {
    // A clipped quad never counts, even where its clip would leave an opaque part.
    if (q.alpha < 1 || q.clip) return std::nullopt;
    if (q.fill) return q.fill->a >= 1 ? std::optional<Rect>(q.fillArea) : std::nullopt;
    const Matrix& t = q.transform;
    // Exact tests, stricter than the compositor's tolerance: a nearly straight picture merely
    // hides nothing, which costs drawing but loses no pixels.
    if (!q.bitmap || q.bitmap->opaquePart.empty() || t.a != 1 || t.d != 1 || t.b != 0 || t.c != 0)
        return std::nullopt;
    // Pictures at a pure translation are copied at rounded pixels.
    const Rect& part = q.bitmap->opaquePart;
    return Rect{std::round(t.tx) + part.x, std::round(t.ty) + part.y, part.width, part.height};
}

}  // namespace vimble
