// Where a quad lands, and what it hides.
#include "backends/render/DrawList.hpp"

#include <cmath>

namespace vimble {

Rect placedArea(const DrawQuad& q) {
    if (q.fill) return q.fillArea;
    if (!q.bitmap) return {};
    return q.transform.transformRect({0, 0, double(q.bitmap->width), double(q.bitmap->height)});
}

std::optional<Rect> opaqueArea(const DrawQuad& q) {
    if (q.alpha < 1 || q.clip) return std::nullopt;
    if (q.fill) return q.fill->a >= 1 ? std::optional<Rect>(q.fillArea) : std::nullopt;
    const Matrix& t = q.transform;
    if (!q.bitmap || q.bitmap->opaquePart.empty() || t.a != 1 || t.d != 1 || t.b != 0 || t.c != 0)
        return std::nullopt;
    // Pictures at a pure translation are copied at rounded pixels.
    const Rect& part = q.bitmap->opaquePart;
    return Rect{std::round(t.tx) + part.x, std::round(t.ty) + part.y, part.width, part.height};
}

}  // namespace vimble
