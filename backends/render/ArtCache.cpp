// When to draw an element's picture again, at which transform, and how much of it.
#include "backends/render/ArtCache.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <utility>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/FrameTrace.hpp"
#include "backends/render/FreedMemory.hpp"
#include "backends/render/HalfSize.hpp"
#include "backends/render/PictureBatch.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {

namespace {

// Transforms closer than these are the same: tweens and layout leave float noise behind.
constexpr double kLinearTolerance = 1e-5;
constexpr double kPixelTolerance = 1e-3;
// Steps of scale (two per doubling) at which animated art is drawn when its picture no longer
// fits, so a growing popup is drawn a few times rather than every frame.
constexpr double kScaleStepsPerDoubling = 2;
// While scaling or turning, a picture is resampled from its cached bitmap as long as that stretches
// it at most this much (blur stays below what a moving picture shows)...
constexpr double kMaxStretch = 1.25;
// ...or shrinks it at most 1/this (bilinear sampling skips detail beyond about there): just where a
// picture averaged down to half its size needs stretching by kMaxStretch, so a shrinking picture is
// always resampled or averaged down, never drawn again (a lost star's circle was, at 1/1.56).
constexpr double kMaxShrink = 2 / kMaxStretch;
// Pictures dropped in one frame beyond this are a screen or a popup gone (a quarter of a 360 x 780
// stage); fewer are the churn of animation, not worth a trim of the heap.
constexpr std::size_t kReturnMemoryAfterBytes = 280 * 1024;
// Pictures drawn anew in their place in a frame beyond this are a screen's growing art (the
// countdown's digits, up to 15 MB a step at full HD); fewer are worth no trim: the answer's circle
// and the gauge in a swipe frame (over 1 MB) would pay 0.25 ms for it.
constexpr std::size_t kReturnMemoryAfterReplacedBytes = 4 * 1024 * 1024;

bool sameLinear(const Matrix& x, const Matrix& y) {
    return std::abs(x.a - y.a) <= kLinearTolerance && std::abs(x.b - y.b) <= kLinearTolerance &&
           std::abs(x.c - y.c) <= kLinearTolerance && std::abs(x.d - y.d) <= kLinearTolerance;
}

bool sameTranslation(const Matrix& x, const Matrix& y) {
    return std::abs(x.tx - y.tx) <= kPixelTolerance && std::abs(x.ty - y.ty) <= kPixelTolerance;
}

double fraction(double v) {
    return v - std::floor(v);
}

bool sameFraction(double x, double y) {
    double d = std::abs(fraction(x) - fraction(y));
    return std::min(d, 1 - d) <= kPixelTolerance;
}

double quantiseScale(double s) {
    return std::exp2(std::ceil(std::log2(s) * kScaleStepsPerDoubling) / kScaleStepsPerDoubling);
}

// Whether a picture drawn under `raster` can be resampled to scales sx and sy without showing it.
bool fitsScale(const Matrix& raster, double sx, double sy) {
    auto fits = [](double drawn, double shown) {
        return drawn * kMaxStretch >= shown && drawn <= shown * kMaxShrink;
    };
    return fits(std::hypot(raster.a, raster.b), sx) && fits(std::hypot(raster.c, raster.d), sy);
}

// The area around the stage worth drawing: what may come into view without a redraw. A picture no
// larger than the stage keeps half a stage around it, so a popup sliding in needs no redraw; one
// larger than the stage along an axis is a backdrop that stays put, kept whole only when it reaches
// little past the edges (a full-HD plank wall drawn at twice the stage's size takes 150 ms).
Rect surroundings(const Rect& stageRect, const Rect& picture) {
    const double mx = picture.width > stageRect.width ? stageRect.width / 16 : stageRect.width / 2;
    const double my = picture.height > stageRect.height ? stageRect.height / 16 : stageRect.height / 2;
    return {stageRect.x - mx, stageRect.y - my, stageRect.width + 2 * mx, stageRect.height + 2 * my};
}

// A picture of a quarter of the stage's pixels or less is kept whole, as a masked part is: cutting it
// saves little, and a cut one is drawn again whenever it moves or scales (the countdown's "Get
// ready!", popped wider than the stage, was drawn again in each of the first frames of every beat).
bool keptWhole(const Rect& full, const Rect& stageRect) {
    return full.width * full.height <= stageRect.width * stageRect.height / 4;
}

void mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

void mix(std::uint64_t& h, double v) {
    mix(h, std::bit_cast<std::uint64_t>(v));
}

void mixMatrix(std::uint64_t& h, const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mix(h, v);
}

// The matrix without the last bits that going through the stage and back leaves on it.
Matrix roundedFine(const Matrix& m) {
    auto r = [](double v) { return std::round(v * 1e6) / 1e6; };
    return Matrix{r(m.a), r(m.b), r(m.c), r(m.d), r(m.tx), r(m.ty)};
}

// Everything a masked picture depends on: every element's content, transform, alpha and visibility.
void mixTree(std::uint64_t& h, const Element& e, const Matrix& m, bool withMask = true) {
    mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&e)));
    mix(h, e.contentVersion());
    mixMatrix(h, m);
    mix(h, e.alpha);
    mix(h, static_cast<std::uint64_t>(e.visible));
    for (size_t i = 0; i < e.numChildren(); ++i) {
        const Element& c = *e.getChildAt(i);
        mixTree(h, c, m * c.localMatrix());
    }
    if (const Element* mask = e.mask(); mask && withMask) mixTree(h, *mask, mask->concatenatedMatrix());
}

// Appends an element's matrix, alpha and shapes; false for text, which is not compared.
template <class Art>
bool describeElement(Art& art, const Element& e, const Matrix& m, double alpha) {
    if (dynamic_cast<const TextField*>(&e)) return false;
    const auto& shapes = e.graphics().shapes();
    art.placing.insert(art.placing.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha, double(shapes.size())});
    art.shapes.insert(art.shapes.end(), shapes.begin(), shapes.end());
    return true;
}

// The subtree as paintTree draws it; false where it holds what is not compared (text, masks).
template <class Art>
bool describeTree(Art& art, const Element& e, const Matrix& m, bool isRoot) {
    if (!isRoot && (!e.visible || e.isMask() || e.alpha <= 0)) return true;
    if (!isRoot && e.mask()) return false;
    if (!describeElement(art, e, m, isRoot ? 1.0 : e.alpha)) return false;
    for (size_t i = 0; i < e.numChildren(); ++i) {
        const Element& c = *e.getChildAt(i);
        if (!describeTree(art, c, m * c.localMatrix(), false)) return false;
    }
    return true;
}

// The mask as appendMaskPath takes it.
template <class Art>
bool describeMask(Art& art, const Element& mask, const Matrix& m) {
    if (!describeElement(art, mask, m, 1.0)) return false;
    for (size_t i = 0; i < mask.numChildren(); ++i) {
        const Element& c = *mask.getChildAt(i);
        if (!describeMask(art, c, m * c.localMatrix())) return false;
    }
    return true;
}

void boundsOfTree(BoundsBuilder& bb, const Element& e, const Matrix& m) {
    Rect own = e.contentBounds();
    if (hasContent(e)) bb.add(m.transformRect(own));
    for (size_t i = 0; i < e.numChildren(); ++i) {
        const Element& c = *e.getChildAt(i);
        if (c.visible || e.isMask()) boundsOfTree(bb, c, m * c.localMatrix());
    }
}

// Adds the shapes of a mask and its children to the current path, in device space.
void appendMaskPath(cairo_t* cr, const Element& mask, const Matrix& toDevice) {
    cairo_matrix_t cm = toCairo(toDevice);
    cairo_set_matrix(cr, &cm);
    for (const Shape& s : mask.graphics().shapes()) appendPath(cr, s.ops);
    for (size_t i = 0; i < mask.numChildren(); ++i) {
        const Element& c = *mask.getChildAt(i);
        appendMaskPath(cr, c, toDevice * c.localMatrix());
    }
}

bool opaquePaint(const Paint& p) {
    const bool stopsOpaque =
        !p.stops.empty() &&
        std::all_of(p.stops.begin(), p.stops.end(), [](const GradientStop& s) { return s.colour.a >= 1; });
    switch (p.kind) {
        case Paint::Kind::Solid:
            return p.colour.a >= 1;
        case Paint::Kind::Linear:
            return stopsOpaque && (p.from.x != p.to.x || p.from.y != p.to.y);
        case Paint::Kind::Radial:
            // Only a circle inside the other paints every point (padded past both).
            return stopsOpaque &&
                   std::hypot(p.to.x - p.from.x, p.to.y - p.from.y) + p.innerRadius <= p.outerRadius;
        case Paint::Kind::None:
            break;
    }
    return false;
}

// The whole pixels a picture surely shows opaque, known before it is painted: the largest of its
// axis-aligned rectangles filled with an opaque paint (whatever is drawn over it keeps it opaque).
std::optional<Rect> surelyOpaquePixels(const Graphics& g, const Matrix& toDevice, int width, int height) {
    if (toDevice.b != 0 || toDevice.c != 0) return std::nullopt;
    std::optional<Rect> largest;
    for (const Shape& shape : g.shapes()) {
        if (!opaquePaint(shape.fill)) continue;
        auto rect = axisRectangle(shape.ops);
        if (!rect) continue;
        Rect d = toDevice.transformRect(*rect);
        double x0 = std::max(0.0, std::ceil(d.x)), y0 = std::max(0.0, std::ceil(d.y));
        double x1 = std::min(double(width), std::floor(d.right()));
        double y1 = std::min(double(height), std::floor(d.bottom()));
        if (x1 <= x0 || y1 <= y0) continue;
        Rect covered{x0, y0, x1 - x0, y1 - y0};
        if (!largest || covered.width * covered.height > largest->width * largest->height) largest = covered;
    }
    return largest;
}

void appendBits(std::string& key, double v) {
    const auto bits = std::bit_cast<std::array<char, sizeof v>>(v);
    key.append(bits.begin(), bits.end());
}

// Everything a picture is painted from: a text field's text, format, box and wrapping beside its
// shapes, so the same words laid out the same way are found again (a popup shown once more, the
// countdown's "Get ready!" at each beat).
PictureArt artOf(const Element& e) {
    const auto* field = dynamic_cast<const TextField*>(&e);
    if (!field) return {e.graphics().shapes()};
    std::string text = field->isHtml() ? "html:" + field->htmlText() : "text:" + field->text();
    const TextFormat& format = field->format();
    text += '\0' + format.font + '\0';
    const Rect box = field->box();
    for (double v : {format.size, format.colour.r, format.colour.g, format.colour.b, format.colour.a, box.x,
                     box.y, box.width, box.height})
        appendBits(text, v);
    text += {static_cast<char>(format.align), static_cast<char>(format.bold),
             static_cast<char>(field->wordWrap())};
    return {e.graphics().shapes(), std::move(text)};
}

}  // namespace

std::optional<Rect> axisRectangle(const std::vector<PathOp>& ops) {
    std::vector<Point> corners;
    for (const PathOp& op : ops) {
        if (op.kind == PathOp::Kind::CubicTo) return std::nullopt;
        if (op.kind != PathOp::Kind::Close) corners.push_back(op.p1);
    }
    if (corners.size() == 5 && corners[4].x == corners[0].x && corners[4].y == corners[0].y)
        corners.pop_back();
    if (corners.size() != 4) return std::nullopt;
    for (size_t i = 0; i < 4; ++i) {
        Point p = corners[i], q = corners[(i + 1) % 4];
        if (p.x != q.x && p.y != q.y) return std::nullopt;
    }
    BoundsBuilder bb;
    for (Point p : corners) bb.add(p);
    return bb.rect();
}

bool hasContent(const Element& e) {
    if (!e.graphics().empty()) return true;
    if (const auto* tf = dynamic_cast<const TextField*>(&e))
        return !(tf->isHtml() ? tf->htmlText() : tf->text()).empty();
    return false;
}

void ArtCache::beginFrame(std::size_t poolBytes, std::size_t picturesBytes) {
    ++frame_;
    stats_ = {};
    replacedBytes_ = 0;
    picturesBytes_ = picturesBytes;
    std::size_t kept = 0;  // the pictures of elements still there, shown last frame
    for (const auto& [element, entry] : content_)
        if (entry.bitmap && entry.owner.get()) kept += entry.bitmap->pixels.size();
    for (const auto& [element, entry] : masked_)
        if (entry.bitmap && entry.owner.get()) kept += entry.bitmap->pixels.size();
    pool_.setBudget(std::min(poolBytes, picturesBytes - std::min(picturesBytes, kept)));
    // Elements destroyed since the last frame give their pictures to the pool now, before the
    // screen that replaced them (often built from the same art) asks for its own.
    for (auto it = content_.begin(); it != content_.end();) {
        if (it->second.owner.get()) {
            ++it;
            continue;
        }
        if (it->second.bitmap) stats_.droppedBytes += it->second.bitmap->pixels.size();
        pool(it->second);
        it = content_.erase(it);
    }
}

void ArtCache::pool(ContentEntry& entry) {
    // A picture whose hidden rows are not painted yet is no picture to show again. One whose pixels
    // a backdrop let go is: the backdrop stands in for it, or it is painted again when shown.
    if (entry.bitmap && !entry.drawn.empty() && !pictures_.unfinished(*entry.bitmap))
        pool_.put(std::move(entry.drawn), entry.raster, entry.region, entry.bitmap, entry.owner);
}

void ArtCache::endFrame() {
    letGoOfUnasked();  // already done when the frame's pictures were finished
    pool_.trim();
    text_.dropUnused();
    returnDroppedMemory();
}

void ArtCache::returnDroppedMemory() {
    // A screen went away, or pictures were drawn anew at another scale (the countdown's growing
    // digits): what the heap keeps of the old ones goes back to the system.
    if (stats_.droppedBytes >= kReturnMemoryAfterBytes || replacedBytes_ >= kReturnMemoryAfterReplacedBytes)
        returnFreedMemory();
}

std::shared_ptr<Bitmap> ArtCache::newBitmap(int width, int height, const Element& e) {
    auto b = bitmapWithoutPixels(width, height);
    b->version = ++bitmapVersion_;
    ++stats_.pictures;
    stats_.paintedPixels += static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    stats_.names.push_back(e.name.empty() ? e.className : e.name);
    return b;
}

void ArtCache::paintContent(cairo_t* cr, const Element& e) {
    paintGraphics(cr, e.graphics());
    if (const auto* tf = dynamic_cast<const TextField*>(&e)) text_.draw(cr, *tf);
}

std::optional<DrawQuad> ArtCache::contentQuad(const Element& e, const Rect& bounds, const Matrix& m,
                                              const Rect& stageRect, Point restShift) {
    if (!hasContent(e) || std::abs(m.determinant()) < 1e-12) return std::nullopt;
    if (auto flat = flatQuad(e, m, stageRect)) return flat;
    if (intersect(pixelBox(m.transformRect(bounds)), stageRect).empty()) return std::nullopt;

    ContentEntry& entry = content_[&e];
    if (entry.owner.get() != &e) entry = ContentEntry{ElementRef(const_cast<Element*>(&e))};
    bool seenLastFrame = entry.lastFrame + 1 == frame_;
    bool linearSteady = !seenLastFrame || sameLinear(m, entry.lastSeen);
    bool translationSteady = !seenLastFrame || sameTranslation(m, entry.lastSeen);
    entry.lastSeen = m;
    entry.lastFrame = frame_;

    bool current = entry.bitmap && entry.version == e.contentVersion();
    Matrix raster;
    bool reuse = false;
    if (anew_) {
        raster = {m.a, m.b, m.c, m.d, fraction(m.tx), fraction(m.ty)};
    } else if (!linearSteady) {
        // Scaling or turning: the cached picture resampled while it fits, else drawn upright at a
        // step of scale; drawn sharp as shown once it settles.
        double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        raster = Matrix::scale(quantiseScale(sx), quantiseScale(sy));
        reuse =
            current && !entry.clipped && (fitsScale(entry.raster, sx, sy) || halveToFit(entry, e, sx, sy));
        // Outgrowing its picture as it pops (the countdown's beat): one painted ahead at about the
        // scale it pops to may wait in the pool.
        if (!reuse && current) reuse = takeScaledFromPool(entry, e, bounds, m, stageRect, true);
    } else {
        // Still or sliding: drawn as shown where it comes to rest, so compositing is a copy at a
        // whole-pixel offset.
        const double restX = m.tx + restShift.x, restY = m.ty + restShift.y;
        raster = {m.a, m.b, m.c, m.d, fraction(restX), fraction(restY)};
        // Averaged down as it shrank, a picture is no picture at rest, even at the scale it rests at.
        bool sameShape = current && sameLinear(entry.raster, m) && !entry.drawn.empty();
        if (!translationSteady) {
            reuse = sameShape && !entry.clipped;
        } else {
            // About to slide away, a picture drawn where it stands still serves.
            const bool atFraction =
                (sameFraction(entry.raster.tx, restX) && sameFraction(entry.raster.ty, restY)) ||
                (sameFraction(entry.raster.tx, m.tx) && sameFraction(entry.raster.ty, m.ty));
            reuse = sameShape && atFraction && (!entry.clipped || sameTranslation(entry.clippedAt, m));
        }
    }
    // Newly shown, perhaps popping in as the one before it did (the countdown's next digit, on the
    // same disc at twice its size): that one's picture at the step of scale, waiting in the pool.
    if (!reuse && !seenLastFrame && !current && !anew_)
        reuse = takeScaledFromPool(entry, e, bounds, m, stageRect, e.scaling);
    if (!reuse) rasterise(entry, e, bounds, raster, m, stageRect);
    if (!entry.bitmap) return std::nullopt;

    DrawQuad q;
    q.bitmap = entry.bitmap;
    q.transform = m * entry.raster.inverted() * Matrix::translate(entry.origin.x, entry.origin.y);
    return q;
}

bool ArtCache::halveToFit(ContentEntry& entry, const Element& e, double sx, double sy) {
    // Only a picture painted whole, with its pixels (a backdrop may hold them), and shown larger
    // than it was drawn... (see fitsScale)
    if (!entry.bitmap || !pixelsReady(*entry.bitmap)) return false;
    auto drawnX = [&] { return std::hypot(entry.raster.a, entry.raster.b); };
    auto drawnY = [&] { return std::hypot(entry.raster.c, entry.raster.d); };
    auto started = TraceClock::now();
    bool halved = false;
    while (!fitsScale(entry.raster, sx, sy)) {
        // ...shrinking on both axes to where a half-size picture still needs no stretching.
        if (drawnX() / 2 * kMaxStretch < sx || drawnY() / 2 * kMaxStretch < sy) break;
        // The picture drawn from the shapes waits in the pool for the next time it grows.
        if (!halved) pool(entry);
        const Bitmap& source = *entry.bitmap;
        const int ox = static_cast<int>(entry.origin.x), oy = static_cast<int>(entry.origin.y);
        const int padX = ((ox % 2) + 2) % 2, padY = ((oy % 2) + 2) % 2;
        auto half = newBitmap((source.width + padX + 1) / 2, (source.height + padY + 1) / 2, e);
        allocatePixels(*half);
        paintHalfSize(source, padX, padY, *half);
        entry.bitmap = std::move(half);
        entry.raster = Matrix::scale(0.5, 0.5) * entry.raster;
        entry.origin = {double((ox - padX) / 2), double((oy - padY) / 2)};
        entry.region = {entry.origin.x, entry.origin.y, double(entry.bitmap->width),
                        double(entry.bitmap->height)};
        // Averaged pixels are not what the shapes paint at that scale: none for the pool.
        entry.opaquePixels.reset();
        entry.drawn = {};
        halved = true;
    }
    if (halved) stats_.ms += msBetween(started, TraceClock::now());
    return halved && fitsScale(entry.raster, sx, sy);
}

std::optional<DrawQuad> ArtCache::flatQuad(const Element& e, const Matrix& m, const Rect& stageRect) const {
    const auto& shapes = e.graphics().shapes();
    if (anew_ || shapes.size() != 1 || dynamic_cast<const TextField*>(&e) != nullptr) return std::nullopt;
    const Shape& shape = shapes[0];
    if (shape.fill.kind != Paint::Kind::Solid || shape.stroke.visible()) return std::nullopt;
    if (std::abs(m.b) > kLinearTolerance || std::abs(m.c) > kLinearTolerance) return std::nullopt;
    auto rect = axisRectangle(shape.ops);
    if (!rect) return std::nullopt;
    // Only edges at whole pixels (or off the stage) fill exactly what the drawn picture covers.
    Rect area = intersect(m.transformRect(*rect), stageRect);
    if (area.empty()) return std::nullopt;
    for (double edge : {area.x, area.y, area.right(), area.bottom()})
        if (std::abs(edge - std::round(edge)) > kPixelTolerance) return std::nullopt;
    DrawQuad q;
    q.fill = shape.fill.colour;
    q.fillArea = {std::round(area.x), std::round(area.y), std::round(area.width), std::round(area.height)};
    return q;
}

void ArtCache::rasterise(ContentEntry& entry, const Element& e, const Rect& bounds, const Matrix& raster,
                         const Matrix& m, const Rect& stageRect) {
    // The picture it replaces, of unchanged shapes, is likely wanted again soon: the countdown's
    // box pops to twice its size at every beat and settles back where it was.
    if (entry.bitmap && !anew_ && entry.version == e.contentVersion()) pool(entry);
    entry.version = e.contentVersion();
    entry.raster = raster;
    entry.clippedAt = m;
    Rect full = pixelBox(raster.transformRect(bounds));
    // Stage to picture space, to keep a huge picture to the part that can be seen.
    Matrix stageToRaster = raster * m.inverted();
    Rect onStage = m.transformRect(bounds);
    Rect region =
        keptWhole(full, stageRect)
            ? full
            : intersect(full, pixelBox(stageToRaster.transformRect(surroundings(stageRect, onStage))));
    entry.clipped = region.width < full.width || region.height < full.height;
    // A cut picture is drawn again whenever it moves or scales, so nothing it holds beyond the stage
    // is ever shown: it keeps the stage alone (a backdrop larger than the stage, a fifth less).
    if (entry.clipped) region = intersect(full, pixelBox(stageToRaster.transformRect(stageRect)));
    if (region.empty()) {
        entry.bitmap.reset();
        return;
    }
    entry.origin = {region.x, region.y};
    entry.region = region;
    entry.opaquePixels = surelyOpaquePixels(e.graphics(), Matrix::translate(-region.x, -region.y) * raster,
                                            static_cast<int>(region.width), static_cast<int>(region.height));
    entry.drawn = {};
    if (entry.bitmap) replacedBytes_ += entry.bitmap->pixels.size();
    if (!anew_) {
        entry.drawn = artOf(e);
        if ((entry.bitmap = pool_.take(entry.drawn, raster, region))) return;
        if ((entry.bitmap = samePictureShown(entry, stageRect))) return;
    }
    entry.bitmap = newBitmap(static_cast<int>(region.width), static_cast<int>(region.height), e);
    paintLater(entry.bitmap, e, Matrix::translate(-region.x, -region.y) * raster);
}

bool ArtCache::takeScaledFromPool(ContentEntry& entry, const Element& e, const Rect& bounds, const Matrix& m,
                                  const Rect& stageRect, bool scaling) {
    auto upright = [](const Matrix& r) {
        return r.a > 0 && r.d > 0 && std::abs(r.b) <= kLinearTolerance && std::abs(r.c) <= kLinearTolerance;
    };
    // Turning, any angle serves: it is resampled from its picture every frame as it turns.
    if (!upright(m) && !e.turning) return false;
    // A picture whole where rasterise would put it (one it would cut is drawn as shown), with its
    // pixels (a backdrop may hold them: it stays in the pool for the element it stands in for).
    const Rect around = surroundings(stageRect, m.transformRect(bounds));
    auto whole = [&](const Matrix& raster, const Rect& region, const Bitmap& bitmap) {
        const Rect full = pixelBox(raster.transformRect(bounds));
        const Rect near = intersect(full, pixelBox((raster * m.inverted()).transformRect(around)));
        return !full.empty() && region.x == full.x && region.y == full.y && region.width == full.width &&
               region.height == full.height &&
               (keptWhole(full, stageRect) || (near.width >= full.width && near.height >= full.height)) &&
               !bitmap.pixels.empty();
    };
    // Popping in as the one before it did (the countdown's next digit on the same disc): the
    // picture drawn at the step of scale the animation drew at...
    const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const Matrix step = Matrix::scale(quantiseScale(sx), quantiseScale(sy));
    PictureArt art = artOf(e);
    auto taken = pool_.takeWhere(art, [&](const Matrix& raster, const Rect& region, const Bitmap& bitmap) {
        return upright(m) && sameLinear(raster, step) && raster.tx == 0 && raster.ty == 0 &&
               whole(raster, region, bitmap);
    });
    // ...or, while it scales or a tween turns it, one drawn at any scale it resamples well from (a
    // lost star's circle, whose first frame falls at another point of its pop each time; the
    // loading circle's arc, painted ahead unturned).
    if (!taken && (scaling || e.turning))
        taken = pool_.takeWhere(art, [&](const Matrix& raster, const Rect& region, const Bitmap& bitmap) {
            return (e.turning || upright(raster)) && fitsScale(raster, sx, sy) &&
                   whole(raster, region, bitmap);
        });
    if (!taken) return false;
    // The one it outgrew is wanted again where the animation settles.
    if (entry.bitmap && entry.version == e.contentVersion()) pool(entry);
    const Rect& region = taken->region;
    entry.version = e.contentVersion();
    entry.raster = taken->raster;
    entry.clippedAt = m;
    entry.clipped = false;
    entry.origin = {region.x, region.y};
    entry.region = region;
    entry.opaquePixels =
        surelyOpaquePixels(e.graphics(), Matrix::translate(-region.x, -region.y) * taken->raster,
                           static_cast<int>(region.width), static_cast<int>(region.height));
    entry.drawn = std::move(art);
    entry.bitmap = std::move(taken->bitmap);
    return true;
}

std::shared_ptr<Bitmap> ArtCache::samePictureShown(const ContentEntry& entry, const Rect& stageRect) const {
    auto same = [](const Matrix& x, const Matrix& y) {
        return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
    };
    const Rect& r = entry.region;
    // A backdrop may take the pixels of a picture as wide as the stage (see Backdrop): never shared.
    if (r.width >= stageRect.width) return nullptr;
    for (const auto& [element, other] : content_) {
        if (&other == &entry || !other.bitmap || other.drawn.empty()) continue;
        const Rect& o = other.region;
        if (o.x != r.x || o.y != r.y || o.width != r.width || o.height != r.height ||
            !same(other.raster, entry.raster))
            continue;
        if (other.bitmap->pixels.empty() && !pictures_.unfinished(*other.bitmap)) continue;
        if (other.drawn == entry.drawn) return other.bitmap;
    }
    return nullptr;
}

void ArtCache::paintLater(std::shared_ptr<Bitmap> bitmap, const Element& e, Matrix toDevice) {
    const auto* text = dynamic_cast<const TextField*>(&e);
    if (!anew_) {
        if (text)
            textLater_.push_back({std::move(bitmap), text, toDevice});
        else
            pictures_.add(std::move(bitmap), e.graphics(), toDevice);
        return;
    }
    auto started = TraceClock::now();
    if (text) {
        paintText(*bitmap, *text, toDevice);
    } else {
        allocatePixels(*bitmap);
        paintRows(*bitmap, e.graphics(), toDevice, 0, bitmap->height);
        bitmap->opaquePart = opaquePart(*bitmap);
    }
    stats_.ms += msBetween(started, TraceClock::now());
}

void ArtCache::paintText(Bitmap& bitmap, const TextField& field, const Matrix& toDevice) {
    allocatePixels(bitmap);
    SurfacePtr surface = surfaceOver(bitmap);
    ContextPtr cr(cairo_create(surface.get()));
    cairo_matrix_t cm = toCairo(toDevice);
    cairo_set_matrix(cr.get(), &cm);
    paintContent(cr.get(), field);
    cr.reset();
    cairo_surface_flush(surface.get());
    bitmap.opaquePart = opaquePart(bitmap);
}

void ArtCache::letGo(const Element& e) {
    if (auto it = content_.find(&e); it != content_.end()) {
        if (it->second.bitmap) stats_.droppedBytes += it->second.bitmap->pixels.size();
        content_.erase(it);
    }
}

bool ArtCache::pixelsReady(const Bitmap& b) const {
    return !b.pixels.empty() && !pictures_.unfinished(b);
}

Pixels ArtCache::takePixels(const Bitmap& b) {
    Pixels pixels;
    for (auto& [element, entry] : content_)
        if (entry.bitmap.get() == &b && pixelsReady(b)) pixels.swap(entry.bitmap->pixels);
    return pixels;
}

void ArtCache::paintAgain(const Bitmap& b) {
    for (auto& [element, entry] : content_) {
        if (entry.bitmap.get() != &b || !b.pixels.empty() || !entry.owner.get()) continue;
        entry.bitmap->version = ++bitmapVersion_;
        ++stats_.pictures;
        stats_.names.push_back(element->name.empty() ? element->className : element->name);
        paintLater(entry.bitmap, *element,
                   Matrix::translate(-entry.region.x, -entry.region.y) * entry.raster);
    }
}

void ArtCache::letGoOfUnasked() {
    std::size_t dropped = 0;
    auto unasked = [&](const auto& entry) {
        if (entry.second.lastFrame == frame_) return false;
        if (entry.second.bitmap) dropped += entry.second.bitmap->pixels.size();
        return true;
    };
    for (auto& [element, entry] : content_)
        if (entry.lastFrame != frame_) pool(entry);
    std::erase_if(content_, unasked);
    std::erase_if(masked_, unasked);
    stats_.droppedBytes += dropped;
}

void ArtCache::finishPictures(const PictureBatch::Shown& shown, const PictureBatch::SeenRows& seen) {
    // Before the new pictures get their pixels, what the frame no longer asks for goes to the pool
    // and the pool makes room for what the frame shows (a screen change would otherwise hold the
    // old screen's pictures and the new one's at once: the menu's under the challenge's at PLAY).
    letGoOfUnasked();
    std::size_t asked = 0;
    auto add = [&](const auto& entry) {
        if (entry.lastFrame == frame_ && entry.bitmap)
            asked += static_cast<std::size_t>(entry.bitmap->stride) *
                     static_cast<std::size_t>(entry.bitmap->height);
    };
    for (const auto& [element, entry] : content_) add(entry);
    for (const auto& [element, entry] : masked_) add(entry);
    pool_.lowerBudget(picturesBytes_ - std::min(picturesBytes_, asked));
    auto started = TraceClock::now();
    auto paintTexts = [this] {
        for (const MaskedLater& later : maskedLater_) paintMasked(later);
        maskedLater_.clear();
        for (const TextLater& t : textLater_) paintText(*t.bitmap, *t.field, t.toDevice);
        textLater_.clear();
    };
    for (Bitmap* b : pictures_.paint(workers_, shown, seen, PictureBatch::kAheadPixels, paintTexts))
        b->version = ++bitmapVersion_;
    stats_.paintedPixels += pictures_.paintedPixels();
    stats_.ms += msBetween(started, TraceClock::now());
}

std::optional<Rect> ArtCache::opaqueOnStage(const Element& e, const DrawQuad& q) const {
    const Matrix& t = q.transform;
    if (!q.bitmap || t.a != 1 || t.d != 1 || t.b != 0 || t.c != 0) return std::nullopt;
    auto it = content_.find(&e);
    if (it == content_.end() || it->second.bitmap != q.bitmap || !it->second.opaquePixels)
        return std::nullopt;
    const Rect& r = *it->second.opaquePixels;
    // Placed at whole pixels, as the compositor places a translated picture.
    return Rect{r.x + std::round(t.tx), r.y + std::round(t.ty), r.width, r.height};
}

std::optional<DrawQuad> ArtCache::maskedQuad(const Element& e, const Matrix& m, const Rect& stageRect) {
    const Element* mask = e.mask();
    if (!mask) return std::nullopt;
    // Drawn at the nearest whole pixel, as sliding pictures are placed, and keyed on where the
    // subtree and its mask lie in the picture, not on the stage: a masked part sliding in (the
    // purchase confirmation's rays as its box rises) is painted once, not every frame.
    const Matrix shift = Matrix::translate(std::round(m.tx) - m.tx, std::round(m.ty) - m.ty);
    const Matrix maskAt = shift * mask->concatenatedMatrix();
    BoundsBuilder bb;
    boundsOfTree(bb, *mask, maskAt);
    if (!bb.any()) return std::nullopt;
    const Rect whole = pixelBox(bb.rect());
    // One of a quarter of the stage or less is kept whole, so coming in from beyond the stage's
    // edge changes nothing in it; a larger one is cut to the stage.
    const bool small = whole.width * whole.height <= stageRect.width * stageRect.height / 4;
    const Rect region = small ? whole : intersect(whole, stageRect);
    if (intersect(region, stageRect).empty()) return std::nullopt;
    const Matrix toDevice = Matrix::translate(-region.x, -region.y);

    std::uint64_t key = 0;
    mixTree(key, e, toDevice * shift * m, false);
    mixTree(key, *mask, toDevice * maskAt);
    for (double v : {region.width, region.height}) mix(key, v);

    // The same without where the element itself stands: it tells a picture that only needs
    // resampling from one whose art changed.
    std::uint64_t innerKey = 0;
    mixTree(innerKey, e, Matrix{}, false);
    mixTree(innerKey, *mask, roundedFine(m.inverted() * mask->concatenatedMatrix()));

    MaskedEntry& entry = masked_[&e];
    const bool newElement = entry.owner.get() != &e;
    if (newElement) entry = MaskedEntry{ElementRef(const_cast<Element*>(&e))};
    entry.lastFrame = frame_;
    if (entry.bitmap && entry.key != key && !anew_ && entry.innerKey == innerKey &&
        resamplesWhileScaling(e, entry.toPicture * m.inverted())) {
        // Scaled by its popup's animation (the purchase confirmation shrinking away): resampled
        // from the picture drawn at rest, which it comes back to sharp.
        DrawQuad q;
        q.bitmap = entry.bitmap;
        q.transform = m * entry.toPicture.inverted();
        return q;
    }
    if (!entry.bitmap || entry.key != key || anew_) {
        entry.key = key;
        entry.innerKey = innerKey;
        entry.toPicture = toDevice * shift * m;
        entry.art = describeMasked(e, toDevice * shift * m, *mask, toDevice * maskAt);
        // A new element takes the picture of the same art painted for one no longer asked for.
        entry.bitmap = newElement && !anew_ ? takeSameMasked(entry.art, e) : nullptr;
        if (!entry.bitmap) {
            entry.bitmap = newBitmap(static_cast<int>(region.width), static_cast<int>(region.height), e);
            maskedLater_.push_back({entry.bitmap, &e, m, toDevice * shift});
        }
    }
    entry.origin = {region.x, region.y};
    DrawQuad q;
    q.bitmap = entry.bitmap;
    q.transform = Matrix::translate(entry.origin.x, entry.origin.y);
    return q;
}

bool ArtCache::resamplesWhileScaling(const Element& e, const Matrix& stageToPicture) {
    bool scaling = false;
    for (const Element* at = &e; at && !scaling; at = at->parent()) scaling = at->scaling;
    // Upright, and no larger than the picture lets it be shown without blurring; smaller at any
    // scale, as it shrinks away.
    const double sx = std::hypot(stageToPicture.a, stageToPicture.b);
    const double sy = std::hypot(stageToPicture.c, stageToPicture.d);
    return scaling && std::abs(stageToPicture.b) < 1e-9 && std::abs(stageToPicture.c) < 1e-9 &&
           sx >= 1 / kMaxStretch && sy >= 1 / kMaxStretch;
}

std::shared_ptr<Bitmap> ArtCache::takeSameMasked(const MaskedArt& art, const Element& e) {
    if (art.shapes.empty()) return nullptr;
    for (auto& [element, other] : masked_)
        if (element != &e && other.bitmap && other.lastFrame != frame_ && other.art == art)
            return std::exchange(other.bitmap, nullptr);
    return nullptr;
}

ArtCache::MaskedArt ArtCache::describeMasked(const Element& e, const Matrix& toDevice, const Element& mask,
                                             const Matrix& maskToDevice) {
    MaskedArt art;
    if (!describeTree(art, e, toDevice, true) || !describeMask(art, mask, maskToDevice)) return {};
    return art;
}

void ArtCache::paintMasked(const MaskedLater& later) {
    Bitmap& bitmap = *later.bitmap;
    allocatePixels(bitmap);
    SurfacePtr surface = surfaceOver(bitmap);
    ContextPtr cr(cairo_create(surface.get()));
    const Element& mask = *later.element->mask();
    cairo_new_path(cr.get());
    appendMaskPath(cr.get(), mask, later.toDevice * mask.concatenatedMatrix());
    cairo_identity_matrix(cr.get());
    cairo_clip(cr.get());
    paintTree(cr.get(), *later.element, later.toDevice * later.m, true);
    cr.reset();
    cairo_surface_flush(surface.get());
}

void ArtCache::paintTree(cairo_t* cr, const Element& e, const Matrix& toDevice, bool isRoot) {
    if (!isRoot && (!e.visible || e.isMask() || e.alpha <= 0)) return;
    cairo_save(cr);
    if (const Element* mask = e.mask(); mask && !isRoot) {
        // toDevice carries this element's matrix; the mask has a place of its own on the stage.
        Matrix stageToDevice = toDevice * e.concatenatedMatrix().inverted();
        cairo_new_path(cr);
        appendMaskPath(cr, *mask, stageToDevice * mask->concatenatedMatrix());
        cairo_identity_matrix(cr);
        cairo_clip(cr);
    }
    // The root's own alpha goes on its quad; inner alphas fade their whole subtree, as one layer.
    bool layer = !isRoot && e.alpha < 1;
    if (layer) cairo_push_group(cr);
    cairo_matrix_t cm = toCairo(toDevice);
    cairo_set_matrix(cr, &cm);
    paintContent(cr, e);
    for (size_t i = 0; i < e.numChildren(); ++i) {
        const Element& c = *e.getChildAt(i);
        paintTree(cr, c, toDevice * c.localMatrix(), false);
    }
    if (layer) {
        cairo_pop_group_to_source(cr);
        cairo_identity_matrix(cr);
        cairo_paint_with_alpha(cr, e.alpha);
    }
    cairo_restore(cr);
}

}  // namespace vimble
