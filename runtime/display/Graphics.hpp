// Vector content of an element: filled and stroked paths, with a drawing API in the style of a canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/display/Geometry.hpp"

namespace vimble {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
    // 0xRRGGBB
    static Colour hex(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
    bool operator==(const Colour&) const = default;
};

struct GradientStop {
    double offset = 0;
    Colour colour;
    bool operator==(const GradientStop&) const = default;
};

struct Paint {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    Colour colour;                    // Solid
    std::vector<GradientStop> stops;  // Linear and Radial
    Point from, to;                   // Linear: the axis; Radial: the centres of the inner and outer circle
    double innerRadius = 0, outerRadius = 0;

    static Paint solid(Colour c) { return {Kind::Solid, c, {}, {}, {}, 0, 0}; }
    static Paint linear(Point from, Point to, std::vector<GradientStop> stops);
    static Paint radial(Point centre, double radius, std::vector<GradientStop> stops);
    bool visible() const { return kind != Kind::None; }
    bool operator==(const Paint&) const = default;
};

enum class LineCap { Round, Butt, Square };
enum class LineJoin { Round, Miter, Bevel };

struct Stroke {
    double width = 0;
    Paint paint;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    bool visible() const { return width > 0 && paint.visible(); }
    bool operator==(const Stroke&) const = default;
};

struct PathOp {
    enum class Kind { MoveTo, LineTo, CubicTo, Close };
    Kind kind = Kind::MoveTo;
    Point p1, p2, p3;  // MoveTo/LineTo use p1; CubicTo uses all three (two controls, then the end)
    bool operator==(const PathOp&) const = default;
};

// One path with its fill and stroke. Every primitive (rectangle, circle, ...) is stored as a path,
// so bounds, hit tests and drawing treat them all alike.
struct Shape {
    std::vector<PathOp> ops;
    Paint fill;
    Stroke stroke;

    // The path cut into straight polylines (one per subpath), for hit tests and bounds.
    std::vector<std::vector<Point>> flatten() const;
    Rect bounds() const;
    bool contains(Point p) const;
    bool operator==(const Shape&) const = default;
};

namespace path {
std::vector<PathOp> rect(Rect r);
// Corner radius r, clamped to half the shorter side.
std::vector<PathOp> roundRect(Rect r, double radius);
std::vector<PathOp> ellipse(Point centre, double rx, double ry);
inline std::vector<PathOp> circle(Point centre, double r) {
    return ellipse(centre, r, r);
}
std::vector<PathOp> polygon(const std::vector<Point>& points);
}  // namespace path

class Graphics {
public:
    void clear();
    void beginFill(Paint fill);
    void beginFill(std::uint32_t rgb, double alpha = 1.0) {
        beginFill(Paint::solid(Colour::hex(rgb, alpha)));
    }
    void endFill();
    // Thickness 0 turns lines off.
    void lineStyle(double thickness, std::uint32_t rgb = 0, double alpha = 1.0);
    void lineStyle(Stroke stroke);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void cubicTo(Point c1, Point c2, Point end);

    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double radius);
    void drawCircle(double cx, double cy, double r);
    void drawEllipse(double cx, double cy, double rx, double ry);
    void drawPolygon(const std::vector<Point>& points);
    // A ready shape, as the art library builds them.
    void addShape(Shape shape);

    const std::vector<Shape>& shapes() const { return shapes_; }
    bool empty() const { return shapes_.empty(); }
    Rect bounds() const;
    bool contains(Point p) const;
    // Bumped on every change, so a renderer knows when its cached picture is stale.
    std::uint64_t version() const { return version_; }

private:
    Shape& openLine();
    void addClosed(std::vector<PathOp> ops);

    std::vector<Shape> shapes_;
    Paint fill_;
    Stroke stroke_;
    bool lineOpen_ = false;  // the last shape is the line being drawn with moveTo/lineTo
    std::uint64_t version_ = 0;
    // bounds() as of version boundsVersion_: the renderer asks for every element's every frame.
    mutable Rect bounds_;
    mutable std::uint64_t boundsVersion_ = ~std::uint64_t{0};
};

}  // namespace vimble
