// Flattening the display tree: visibility, alpha, masks as clips, and each element's picture.
#include "backends/render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "runtime/display/TextField.hpp"

namespace vimble {

namespace {

constexpr double kAxisTolerance = 1e-9;
// Pictures of art no longer shown are kept up to this many stages' worth of pixels: enough for the
// splash's backdrop, which each screen of the start builds again...
constexpr double kPoolStages = 1.5;
// ...as long as they and the pictures shown stay within this many: a screen that shows many (the
// challenge with its countdown) leaves less to the pictures it covered or replaced.
constexpr double kPictureStages = 5;
// An element wholly under an opaque picture keeps its picture (painted ahead where it is new) for
// this many frames, a third of a second, so a loading screen over the splash costs no redraw of
// it; a screen covered longer (the menu under a whole challenge) lets its pictures go before the
// screen in front grows (the countdown, half a second into the challenge).
constexpr std::uint64_t kCoveredFrames = 20;
// ...unless the pictures asked for in front of it already fill this many stages' worth of pixels:
// then the screen in front is a whole one (the challenge over the menu at PLAY), and keeping the
// screen it covers would hold both screens' pictures at once.
constexpr double kCoveredKeptStages = 3;

// A frame that painted less than this share of the stage's pixels has room to flatten the back
// layers: counted, not timed, so the frame it happens in is the same on every machine.
constexpr double kQuietShare = 1.0 / 32;

// The stage rectangle a mask covers when it is one axis-aligned rectangle on screen.
std::optional<Rect> rectangleOnStage(const Element& mask) {
    if (mask.numChildren() != 0 || mask.graphics().shapes().size() != 1) return std::nullopt;
    Matrix m = mask.concatenatedMatrix();
    if (std::abs(m.b) > kAxisTolerance || std::abs(m.c) > kAxisTolerance) return std::nullopt;
    auto r = axisRectangle(mask.graphics().shapes()[0].ops);
    if (!r) return std::nullopt;
    return m.transformRect(*r);
}

bool inside(const Rect& r, const Rect& c) {
    return r.x >= c.x && r.y >= c.y && r.right() <= c.right() && r.bottom() <= c.bottom();
}

}  // namespace

Renderer::Renderer(const std::filesystem::path& artDir)
    : fonts_(artDir / "fonts"), text_(fonts_), cache_(text_, PaintWorkers::defaultThreads()) {}

const DrawList& Renderer::build(Stage& stage) {
    list_.width = stage.stageWidth();
    list_.height = stage.stageHeight();
    list_.background = Colour::hex(0x000000);
    list_.quads.clear();
    opaqueAreas_.clear();
    stageRect_ = {0, 0, double(list_.width), double(list_.height)};
    const double stageBytes = 4.0 * list_.width * list_.height;
    cache_.beginFrame(static_cast<std::size_t>(kPoolStages * stageBytes),
                      static_cast<std::size_t>(kPictureStages * stageBytes));
    ++frame_;
    visits_.clear();
    walk(stage, Matrix{}, 1.0, std::nullopt, Reach{});
    askFrontToBack();
    // What the frame shows decides which rows of the new pictures must be painted now.
    std::vector<bool> hidden = hiddenQuads();
    backdrop_.check(list_, hidden, ahead_, cache_);
    auto shown = [&](const Bitmap& b) {
        for (size_t i = 0; i < list_.quads.size(); ++i)
            if (list_.quads[i].bitmap.get() == &b && !hidden[i]) return true;
        return false;
    };
    cache_.finishPictures(shown, [&](const Bitmap& b, int y0, int y1) { return seen(hidden, b, y0, y1); });
    cache_.endFrame();
    dropHiddenQuads();
    const bool quiet = double(cache_.rasterStats().paintedPixels) < kQuietShare * list_.width * list_.height;
    backdrop_.apply(list_, ahead_, cache_, quiet);
    return list_;
}

void Renderer::askFrontToBack() {
    // From the front, so an element wholly under an opaque picture in front is not asked for: its
    // picture leaves the cache instead of being kept under the screen that covers it (the menu's
    // splash under the whole challenge).
    std::vector<Rect> covers;
    std::vector<DrawQuad> quads;
    std::vector<std::optional<Rect>> promised;
    std::size_t askedBytes = 0;
    ahead_.width = list_.width;
    ahead_.height = list_.height;
    ahead_.background = list_.background;
    ahead_.quads.clear();
    for (auto it = visits_.rbegin(); it != visits_.rend(); ++it) {
        const Visit& v = *it;
        if (!v.shown) {
            // Asked for, so its picture is painted in the frames' spare time, but not drawn.
            auto q = v.masked ? cache_.maskedQuad(*v.element, v.matrix, stageRect_)
                              : cache_.contentQuad(*v.element, v.element->contentBounds(), v.matrix,
                                                   stageRect_, v.restShift);
            if (q) noteAhead(std::move(*q), v);
            continue;
        }
        std::optional<DrawQuad> q;
        if (v.masked) {
            q = cache_.maskedQuad(*v.element, v.matrix, stageRect_);
        } else {
            const Rect bounds = v.element->contentBounds();
            Rect seen = intersect(pixelBox(v.matrix.transformRect(bounds)), stageRect_);
            if (v.clip) seen = intersect(seen, pixelBox(*v.clip));
            bool covered = !seen.empty() && std::any_of(covers.begin(), covers.end(),
                                                        [&](const Rect& c) { return inside(seen, c); });
            if (covered && !v.keptReady && letsGoCovered(*v.element, askedBytes)) continue;
            q = cache_.contentQuad(*v.element, bounds, v.matrix, stageRect_, v.restShift);
        }
        if (!q) continue;
        if (q->bitmap)
            askedBytes +=
                static_cast<std::size_t>(q->bitmap->stride) * static_cast<std::size_t>(q->bitmap->height);
        q->alpha = v.alpha;
        q->clip = v.clip;
        promised.push_back(v.masked ? std::nullopt : cache_.opaqueOnStage(*v.element, *q));
        quads.push_back(std::move(*q));
        if (auto area = opaqueArea(quads.back(), promised.back())) covers.push_back(*area);
    }
    list_.quads.assign(std::make_move_iterator(quads.rbegin()), std::make_move_iterator(quads.rend()));
    std::reverse(ahead_.quads.begin(), ahead_.quads.end());
    opaqueAreas_.assign(promised.rbegin(), promised.rend());
    // An element no longer covered (or gone) starts its count again when covered next.
    std::erase_if(covered_,
                  [&](const auto& c) { return c.second.lastFrame != frame_ || !c.second.owner.get(); });
}

void Renderer::noteAhead(DrawQuad q, const Visit& v) {
    q.alpha = v.alpha;
    q.clip = v.clip;
    ahead_.quads.push_back(std::move(q));
}

bool Renderer::letsGoCovered(const Element& e, std::size_t askedBytes) {
    if (coveredFrames(e) > kCoveredFrames) return true;
    const double stageBytes = 4.0 * list_.width * list_.height;
    if (double(askedBytes) <= kCoveredKeptStages * stageBytes) return false;
    // Not to the pool either, where it would take the room of the pictures the screen in front
    // gives back and takes again (the boxes of the deck).
    cache_.letGo(e);
    return true;
}

std::uint64_t Renderer::coveredFrames(const Element& e) {
    Covered& c = covered_[&e];
    if (c.owner.get() != &e) c = {ElementRef(const_cast<Element*>(&e)), frame_, frame_};
    c.lastFrame = frame_;
    return frame_ - c.since + 1;
}

std::optional<Rect> Renderer::opaqueArea(size_t i) const {
    return opaqueArea(list_.quads[i], opaqueAreas_[i]);
}

std::optional<Rect> Renderer::opaqueArea(const DrawQuad& q, const std::optional<Rect>& promisedArea) {
    // What the painted picture shows opaque, or what its shapes promise before it is painted.
    std::optional<Rect> painted = vimble::opaqueArea(q);
    std::optional<Rect> promised = q.alpha < 1 || q.clip ? std::nullopt : promisedArea;
    if (!painted || (promised && promised->width * promised->height > painted->width * painted->height))
        return promised;
    return painted;
}

std::vector<bool> Renderer::hiddenQuads() {
    // Full-screen backdrops stack up (the splash under the challenge's plank wall under the table):
    // drawing what a later opaque picture covers only costs time.
    covers_.clear();  // opaque rects of the quads in front, walking from the front
    std::vector<bool> hidden(list_.quads.size(), false);
    for (size_t i = list_.quads.size(); i-- > 0;) {
        // Only what lands on the stage, in the whole pixels the compositor touches, needs covering.
        Rect placed = placedArea(list_.quads[i]);
        double x0 = std::floor(placed.x), y0 = std::floor(placed.y);
        Rect r =
            intersect({x0, y0, std::ceil(placed.right()) - x0, std::ceil(placed.bottom()) - y0}, stageRect_);
        for (const auto& [front, c] : covers_)
            if (r.x >= c.x && r.y >= c.y && r.right() <= c.right() && r.bottom() <= c.bottom())
                hidden[i] = true;
        if (hidden[i]) continue;
        if (auto area = opaqueArea(i)) covers_.push_back({i, *area});
    }
    return hidden;
}

bool Renderer::seen(const std::vector<bool>& hidden, const Bitmap& b, int y0, int y1) const {
    for (size_t i = 0; i < list_.quads.size(); ++i) {
        const DrawQuad& q = list_.quads[i];
        if (q.bitmap.get() != &b || hidden[i]) continue;
        Rect area = stageRect_;
        if (q.clip) {
            // Whole pixels, as the compositor clips.
            double x0 = std::round(q.clip->x), cy0 = std::round(q.clip->y);
            area = intersect(area,
                             {x0, cy0, std::round(q.clip->right()) - x0, std::round(q.clip->bottom()) - cy0});
        }
        const Matrix& t = q.transform;
        if (t.a != 1 || t.d != 1 || t.b != 0 || t.c != 0) {
            // Resampled: every row may reach the pixels around it.
            if (!intersect(placedArea(q), area).empty()) return true;
            continue;
        }
        // Copied at whole pixels.
        Rect on =
            intersect({std::round(t.tx), std::round(t.ty) + y0, double(b.width), double(y1 - y0)}, area);
        if (on.empty()) continue;
        bool covered = false;
        for (const auto& [front, c] : covers_)
            if (front > i && on.x >= c.x && on.y >= c.y && on.right() <= c.right() &&
                on.bottom() <= c.bottom())
                covered = true;
        if (!covered) return true;
    }
    return false;
}

void Renderer::dropHiddenQuads() {
    std::vector<bool> hidden = hiddenQuads();
    size_t kept = 0;
    for (size_t i = 0; i < list_.quads.size(); ++i)
        if (!hidden[i]) list_.quads[kept++] = std::move(list_.quads[i]);
    list_.quads.resize(kept);
}

void Renderer::walk(const Element& e, const Matrix& parent, double parentAlpha, std::optional<Rect> clip,
                    Reach reach) {
    if (e.isMask()) return;
    reach.keptReady = reach.keptReady || e.paintAhead;
    reach.textAhead = reach.textAhead || e.paintTextAhead;
    double alpha = parentAlpha * std::clamp(e.alpha, 0.0, 1.0);
    if (!e.visible || alpha <= 0) {
        if (!reach.keptReady) return;
        reach.shown = false;
    }
    Matrix m = parent * e.localMatrix();
    if (e.restingAt) {
        const double dx = e.restingAt->x - e.x, dy = e.restingAt->y - e.y;
        reach.restShift.x += parent.a * dx + parent.c * dy;
        reach.restShift.y += parent.b * dx + parent.d * dy;
    }
    if (const Element* mask = e.mask()) {
        if (auto r = rectangleOnStage(*mask)) {
            clip = clip ? intersect(*clip, *r) : *r;
            if (clip->empty()) return;
        } else {
            // A masked subtree is drawn as one picture on this thread, at once: painted ahead only
            // under an element flagged for it (a popup's copy waiting for its moment), and kept.
            if (reach.shown || reach.keptReady)
                visits_.push_back({&e, m, alpha, clip, true, reach.shown, reach.keptReady, {}});
            return;
        }
    }
    // Text is drawn on this thread at once and belongs to its own field: painted when shown, unless
    // asked for ahead.
    bool paintedAhead = reach.shown || reach.textAhead || dynamic_cast<const TextField*>(&e) == nullptr;
    if (hasContent(e) && paintedAhead)
        visits_.push_back({&e, m, alpha, clip, false, reach.shown, reach.keptReady, reach.restShift});
    for (size_t i = 0; i < e.numChildren(); ++i) walk(*e.getChildAt(i), m, alpha, clip, reach);
}

}  // namespace vimble
