// Matrix helpers that are too long to inline.
#include "runtime/display/Geometry.hpp"

#include <numbers>

namespace vimble {

void BoundsBuilder::add(const Rect& r) {
    add(Point{r.x, r.y});
    add(Point{r.right(), r.bottom()});
}

Matrix Matrix::rotate(double degrees) {
    double rad = degrees * std::numbers::pi / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::inverted() const {
    double det = determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Matrix::transformRect(const Rect& r) const {
    BoundsBuilder bb;
    bb.add(apply({r.x, r.y}));
    bb.add(apply({r.right(), r.y}));
    bb.add(apply({r.x, r.bottom()}));
    bb.add(apply({r.right(), r.bottom()}));
    return bb.rect();
}

}  // namespace vimble
