// Points, rectangles and the 2-D affine matrix the display tree is built on.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace vimble {

struct Point {
    double x = 0;
    double y = 0;
    // Paints, strokes and shapes compare member by member, their points included.
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// Grows a box point by point; stays "none" until the first point.
class BoundsBuilder {
public:
    void add(Point p) {
        minX_ = std::min(minX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxX_ = std::max(maxX_, p.x);
        maxY_ = std::max(maxY_, p.y);
        any_ = true;
    }
    void add(const Rect& r);
    bool any() const { return any_; }
    Rect rect() const { return any_ ? Rect{minX_, minY_, maxX_ - minX_, maxY_ - minY_} : Rect{}; }

private:
    double minX_ = std::numeric_limits<double>::infinity();
    double minY_ = std::numeric_limits<double>::infinity();
    double maxX_ = -std::numeric_limits<double>::infinity();
    double maxY_ = -std::numeric_limits<double>::infinity();
    bool any_ = false;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on screen (y points down).
    static Matrix rotate(double degrees);

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ other: apply other first, then this.
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    Matrix inverted() const;
    // Box around the transformed corners of r.
    Rect transformRect(const Rect& r) const;
};

}  // namespace vimble
