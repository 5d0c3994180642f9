// Paths, their flattening for hit tests and bounds, and the canvas-style drawing API.
#include "runtime/display/Graphics.hpp"

#include <cmath>
#include <numbers>

namespace vimble {

namespace {

constexpr int kCurveSegments = 16;
// Control-point distance that makes a cubic curve follow a quarter circle.
constexpr double kKappa = 0.5522847498307936;

double distanceToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double cx = a.x + t * dx - p.x, cy = a.y + t * dy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

// Non-zero winding number of the closed polyline around p.
int winding(const std::vector<Point>& poly, Point p) {
    int w = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        Point a = poly[i], b = poly[(i + 1) % n];
        double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y) {
            if (b.y > p.y && cross > 0) ++w;
        } else if (b.y <= p.y && cross < 0) {
            --w;
        }
    }
    return w;
}

// Calls visit(point, startsPolyline) for each point of the path cut into straight polylines, one
// polyline a subpath, curves in kCurveSegments pieces.
template <class Visit>
void walkPolylines(const std::vector<PathOp>& ops, Visit visit) {
    Point cur{}, start{};
    bool any = false;
    auto continueFrom = [&] {
        if (!any) visit(cur, true);
        any = true;
    };
    for (const PathOp& op : ops) {
        switch (op.kind) {
            case PathOp::Kind::MoveTo:
                visit(op.p1, true);
                any = true;
                cur = start = op.p1;
                break;
            case PathOp::Kind::LineTo:
                continueFrom();
                visit(op.p1, false);
                cur = op.p1;
                break;
            case PathOp::Kind::CubicTo:
                continueFrom();
                for (int i = 1; i <= kCurveSegments; ++i) {
                    double t = double(i) / kCurveSegments, u = 1 - t;
                    double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
                    visit(Point{w0 * cur.x + w1 * op.p1.x + w2 * op.p2.x + w3 * op.p3.x,
                                w0 * cur.y + w1 * op.p1.y + w2 * op.p2.y + w3 * op.p3.y},
                          false);
                }
                cur = op.p3;
                break;
            case PathOp::Kind::Close:
                cur = start;
                break;
        }
    }
}

}  // namespace

Paint Paint::linear(Point from, Point to, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    p.from = from;
    p.to = to;
    p.stops = std::move(stops);
    return p;
}

Paint Paint::radial(Point centre, double radius, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Radial;
    p.from = centre;
    p.to = centre;
    p.outerRadius = radius;
    p.stops = std::move(stops);
    return p;
}

std::vector<std::vector<Point>> Shape::flatten() const {
    std::vector<std::vector<Point>> out;
    walkPolylines(ops, [&](Point p, bool startsPolyline) {
        if (startsPolyline) out.emplace_back();
        out.back().push_back(p);
    });
    return out;
}

Rect Shape::bounds() const {
    // The points of flatten(), without building the polylines: asked for every element each frame.
    BoundsBuilder bb;
    walkPolylines(ops, [&](Point p, bool) { bb.add(p); });
    Rect r = bb.rect();
    if (bb.any() && stroke.visible()) {
        double h = stroke.width / 2;
        r = {r.x - h, r.y - h, r.width + 2 * h, r.height + 2 * h};
    }
    return r;
}

bool Shape::contains(Point p) const {
    auto polys = flatten();
    if (fill.visible()) {
        int w = 0;
        for (const auto& poly : polys)
            if (poly.size() >= 3) w += winding(poly, p);
        if (w != 0) return true;
    }
    if (stroke.visible()) {
        double h = stroke.width / 2;
        for (const auto& poly : polys) {
            if (poly.size() == 1 && distanceToSegment(p, poly[0], poly[0]) <= h) return true;
            for (size_t i = 1; i < poly.size(); ++i)
                if (distanceToSegment(p, poly[i - 1], poly[i]) <= h) return true;
        }
    }
    return false;
}

namespace path {

std::vector<PathOp> rect(Rect r) {
    return polygon({{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}});
}

std::vector<PathOp> roundRect(Rect r, double radius) {
    double k = std::clamp(radius, 0.0, std::min(r.width, r.height) / 2);
    if (k <= 0) return rect(r);
    double c = k * (1 - kKappa);
    double x0 = r.x, y0 = r.y, x1 = r.right(), y1 = r.bottom();
    using K = PathOp::Kind;
    return {
        {K::MoveTo, {x0 + k, y0}, {}, {}},
        {K::LineTo, {x1 - k, y0}, {}, {}},
        {K::CubicTo, {x1 - c, y0}, {x1, y0 + c}, {x1, y0 + k}},
        {K::LineTo, {x1, y1 - k}, {}, {}},
        {K::CubicTo, {x1, y1 - c}, {x1 - c, y1}, {x1 - k, y1}},
        {K::LineTo, {x0 + k, y1}, {}, {}},
        {K::CubicTo, {x0 + c, y1}, {x0, y1 - c}, {x0, y1 - k}},
        {K::LineTo, {x0, y0 + k}, {}, {}},
        {K::CubicTo, {x0, y0 + c}, {x0 + c, y0}, {x0 + k, y0}},
        {K::Close, {}, {}, {}},
    };
}

std::vector<PathOp> ellipse(Point o, double rx, double ry) {
    double kx = rx * kKappa, ky = ry * kKappa;
    using K = PathOp::Kind;
    return {
        {K::MoveTo, {o.x + rx, o.y}, {}, {}},
        {K::CubicTo, {o.x + rx, o.y + ky}, {o.x + kx, o.y + ry}, {o.x, o.y + ry}},
        {K::CubicTo, {o.x - kx, o.y + ry}, {o.x - rx, o.y + ky}, {o.x - rx, o.y}},
        {K::CubicTo, {o.x - rx, o.y - ky}, {o.x - kx, o.y - ry}, {o.x, o.y - ry}},
        {K::CubicTo, {o.x + kx, o.y - ry}, {o.x + rx, o.y - ky}, {o.x + rx, o.y}},
        {K::Close, {}, {}, {}},
    };
}

std::vector<PathOp> polygon(const std::vector<Point>& points) {
    std::vector<PathOp> ops;
    ops.reserve(points.size() + 1);
    for (size_t i = 0; i < points.size(); ++i)
        ops.push_back({i == 0 ? PathOp::Kind::MoveTo : PathOp::Kind::LineTo, points[i], {}, {}});
    if (!ops.empty()) ops.push_back({PathOp::Kind::Close, {}, {}, {}});
    return ops;
}

}  // namespace path

void Graphics::clear() {
    shapes_.clear();
    fill_ = {};
    stroke_ = {};
    lineOpen_ = false;
    ++version_;
}

void Graphics::beginFill(Paint fill) {
    lineOpen_ = false;
    fill_ = std::move(fill);
}

void Graphics::endFill() {
    if (lineOpen_ && shapes_.back().fill.visible())
        shapes_.back().ops.push_back({PathOp::Kind::Close, {}, {}, {}});
    lineOpen_ = false;
    fill_ = {};
    ++version_;
}

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
    Stroke s;
    if (thickness > 0) {
        s.width = thickness;
        s.paint = Paint::solid(Colour::hex(rgb, alpha));
    }
    lineStyle(s);
}

void Graphics::lineStyle(Stroke stroke) {
    lineOpen_ = false;
    stroke_ = std::move(stroke);
}

Shape& Graphics::openLine() {
    if (!lineOpen_) {
        shapes_.push_back(Shape{{}, fill_, stroke_});
        lineOpen_ = true;
    }
    ++version_;
    return shapes_.back();
}

void Graphics::moveTo(double x, double y) {
    lineOpen_ = false;
    openLine().ops.push_back({PathOp::Kind::MoveTo, {x, y}, {}, {}});
}

void Graphics::lineTo(double x, double y) {
    Shape& s = openLine();
    if (s.ops.empty()) s.ops.push_back({PathOp::Kind::MoveTo, {0, 0}, {}, {}});
    s.ops.push_back({PathOp::Kind::LineTo, {x, y}, {}, {}});
}

void Graphics::cubicTo(Point c1, Point c2, Point end) {
    Shape& s = openLine();
    if (s.ops.empty()) s.ops.push_back({PathOp::Kind::MoveTo, {0, 0}, {}, {}});
    s.ops.push_back({PathOp::Kind::CubicTo, c1, c2, end});
}

void Graphics::addClosed(std::vector<PathOp> ops) {
    lineOpen_ = false;
    shapes_.push_back(Shape{std::move(ops), fill_, stroke_});
    ++version_;
}

void Graphics::drawRect(double x, double y, double w, double h) {
    addClosed(path::rect({x, y, w, h}));
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double radius) {
    addClosed(path::roundRect({x, y, w, h}, radius));
}
void Graphics::drawCircle(double cx, double cy, double r) {
    addClosed(path::circle({cx, cy}, r));
}
void Graphics::drawEllipse(double cx, double cy, double rx, double ry) {
    addClosed(path::ellipse({cx, cy}, rx, ry));
}
void Graphics::drawPolygon(const std::vector<Point>& points) {
    addClosed(path::polygon(points));
}

void Graphics::addShape(Shape shape) {
    lineOpen_ = false;
    shapes_.push_back(std::move(shape));
    ++version_;
}

Rect Graphics::bounds() const {
    if (boundsVersion_ == version_) return bounds_;
    BoundsBuilder bb;
    for (const Shape& s : shapes_) {
        Rect r = s.bounds();
        if (!r.empty() || r.width > 0 || r.height > 0) bb.add(r);
    }
    bounds_ = bb.rect();
    boundsVersion_ = version_;
    return bounds_;
}

bool Graphics::contains(Point p) const {
    // A point on a shape lies in its bounds: the swipe tests every box each frame, and the pointer is
    // over one at most, so most tests end here, without flattening a curve.
    if (!bounds().contains(p)) return false;
    for (const Shape& s : shapes_)
        if (s.bounds().contains(p) && s.contains(p)) return true;
    return false;
}

}  // namespace vimble
