// Flattening the back layers once, standing in for them, and giving their pictures back.
#include "backends/render/Backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "backends/render/ArtCache.hpp"
#include "backends/render/CairoPaint.hpp"
#include "backends/render/Compositor.hpp"
#include "backends/render/FreedMemory.hpp"
#include "backends/render/PictureBatch.hpp"

namespace vimble {

namespace {

// Flattening costs a composite of the layers and, in that frame, of the whole stage: worth it only
// where the layers beside the first hold this many stages' pixels.
constexpr double kWorthStages = 0.5;

// Exact comparison without tolerance: a layer that moves by any fraction of a pixel counts as
// changed, so its steady count starts over.
bool sameMatrix(const Matrix& x, const Matrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool sameClip(const std::optional<Rect>& r, const std::optional<Rect>& s) {
    return r.has_value() == s.has_value() &&
           (!r || (r->x == s->x && r->y == s->y && r->width == s->width && r->height == s->height));
}

bool isTranslation(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
}

// Computed from the dimensions, not from the pixel buffer, so the size does not depend on whether
// the pixels are held at the moment.
std::size_t bytesOf(const Bitmap& b) {
    return static_cast<std::size_t>(b.stride) * static_cast<std::size_t>(b.height);
}

}  // namespace

// The check that q has a bitmap comes first: the weak pointer of a freed picture locks to null,
// which would otherwise equal a quad without one. The version catches a picture whose object
// stayed but whose content changed.
bool Backdrop::same(const Layer& layer, const DrawQuad& q) {
    return q.bitmap && !q.fill && layer.bitmap.lock() == q.bitmap && layer.version == q.bitmap->version &&
           sameMatrix(layer.transform, q.transform) && layer.alpha == q.alpha && sameClip(layer.clip, q.clip);
}

// Width is tested where the quad is placed, size on the picture itself at four bytes a pixel. On a
// 1000 by 600 stage the picture needs 2,400,000 / 8 = 300,000 bytes, so 75 full-width rows
// suffice.
bool Backdrop::isLayer(const DrawQuad& q, int width, int height) {
    if (!q.bitmap || q.fill || q.clip) return false;
    const Rect placed = placedArea(q);
    return placed.x <= 0 && placed.right() >= width &&
           double(bytesOf(*q.bitmap)) >= kLayerShare * 4.0 * width * height;
}

// Expects flattened_ not to be empty, and `hidden`, when given, to have one entry per quad. With
// A, B flattened and the list H, A, X, B where H and X are hidden, the try at 0 fails, the one at
// 1 matches A, passes over X, matches B and returns 1.
std::optional<std::size_t> Backdrop::runIn(const DrawList& list, const std::vector<bool>* hidden) const {
    // In the list: its first quads, hidden ones passed over; painted ahead: anywhere, one after another.
    for (std::size_t first = 0; first < list.quads.size(); ++first) {
        std::size_t f = 0;
        for (std::size_t i = first; i < list.quads.size() && f < flattened_.size(); ++i) {
            if (same(flattened_[f], list.quads[i])) {
                ++f;
            } else if (!hidden || !(*hidden)[i] || f == 0) {
                break;
            }
        }
        if (f == flattened_.size()) return first;
        // A visible quad that starts no match would lie behind the layers, so the backdrop could
        // not take the first place in the list.
        if (hidden && !(*hidden)[first]) break;
    }
    return std::nullopt;
}

void Backdrop::check(const DrawList& list, const std::vector<bool>& hidden, const DrawList& ahead,
                     ArtCache& cache) {
    // Pictures freed elsewhere can no longer be painted again; dropping them here also lets the
    // test for an empty released_ below see that nothing is left to wait for.
    std::erase_if(released_, [](const auto& b) { return b.expired(); });
    if (!flattened_.empty()) {
        if (runIn(list, &hidden)) {
            standsInForList_ = true;
            dormantFrames_ = 0;
        } else if (runIn(ahead, nullptr)) {
            standsInForList_ = false;
            // The counter rises only while some released picture is still alive; with none left
            // the backdrop goes at once.
            dormantFrames_ = 0;
        } else if (released_.empty() || ++dormantFrames_ > kDormantFrames) {
            forget();
        }
    }
    // What is drawn or painted ahead of the pictures let go, where the backdrop does not stand in
    // for it, gets its pixels back.
    auto giveBack = [&](const DrawList& quads, const std::vector<bool>* skip, bool stoodInFor) {
        for (std::size_t i = 0; i < quads.quads.size() && !released_.empty(); ++i) {
            const DrawQuad& q = quads.quads[i];
            if ((skip && (*skip)[i]) || !q.bitmap) continue;
            // A layer the backdrop replaces stays without pixels, since its quad will not be drawn
            // from its own picture.
            if (stoodInFor &&
                std::any_of(flattened_.begin(), flattened_.end(), [&](const Layer& l) { return same(l, q); }))
                continue;
            auto it = std::find_if(released_.begin(), released_.end(),
                                   [&](const auto& b) { return b.lock() == q.bitmap; });
            if (it == released_.end()) continue;
            cache.paintAgain(*q.bitmap);
            released_.erase(it);
        }
    };
    // Evaluated after the matching above, so a backdrop just forgotten or dormant excuses no quad,
    // and its layers get their pixels back in this same frame.
    const bool standsIn = !flattened_.empty() && dormantFrames_ == 0;
    giveBack(list, &hidden, standsIn && standsInForList_);
    giveBack(ahead, nullptr, standsIn && !standsInForList_);
}

void Backdrop::apply(DrawList& list, const DrawList& ahead, ArtCache& cache, bool quiet) {
    if (!flattened_.empty()) {
        if (standsInForList_ && dormantFrames_ == 0) substitute(list);
        return;
    }
    // Tracking runs in busy frames too, so the steady counts keep growing until a quiet frame can
    // use them.
    shownLayers_ = track(list, shownLayers_);
    aheadLayers_ = track(ahead, aheadLayers_);
    if (!quiet) return;
    if (auto [first, count] = flattenable(list, shownLayers_, true, cache);
        count && flatten(list, shownLayers_, first, count, cache)) {
        standsInForList_ = true;
        // Needed in the same frame: flatten has just taken the pixels that the layers' own quads
        // would draw.
        substitute(list);
    } else if (auto [aheadFirst, aheadCount] = flattenable(ahead, aheadLayers_, false, cache);
               aheadCount && flatten(ahead, aheadLayers_, aheadFirst, aheadCount, cache)) {
        standsInForList_ = false;
    }
}

// The result runs parallel to list.quads. Earlier layers are looked up by equality, not by
// position, so a quad inserted in front of them does not reset their counts. A layer starts at 1
// and reaches kSteadyFrames in its twentieth unchanged frame.
std::vector<Backdrop::Layer> Backdrop::track(const DrawList& list, const std::vector<Layer>& before) {
    std::vector<Layer> now(list.quads.size());
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        const DrawQuad& q = list.quads[i];
        if (!isLayer(q, list.width, list.height)) continue;
        now[i] = {q.bitmap, q.bitmap->version, q.transform, q.alpha, q.clip, 1};
        auto was = std::find_if(before.begin(), before.end(),
                                [&](const Layer& l) { return l.steadyFrames > 0 && same(l, q); });
        if (was != before.end()) now[i].steadyFrames = was->steadyFrames + 1;
    }
    return now;
}

std::pair<std::size_t, std::size_t> Backdrop::flattenable(const DrawList& list,
                                                          const std::vector<Layer>& layers, bool atStart,
                                                          const ArtCache& cache) const {
    const double stageBytes = 4.0 * list.width * list.height;
    // What is only painted ahead is flattened once painted: nothing shows it, so a change costs no
    // frame more than painting it again ahead.
    const int steadyFrames = atStart ? kSteadyFrames : 1;
    // A steady count above 0 implies a bitmap, so testing it first makes the dereference valid.
    auto ready = [&](std::size_t i) {
        return layers[i].steadyFrames >= steadyFrames && cache.pixelsReady(*list.quads[i].bitmap);
    };
    for (std::size_t first = 0; first < layers.size(); ++first) {
        std::size_t count = 0, bytes = 0;
        while (first + count < layers.size() && ready(first + count)) {
            // The first layer's size is left out because its pixels are reused as the backdrop. On
            // a 1000 by 600 stage the others must total 1,200,000 bytes, for instance one picture
            // of 1000 by 300.
            if (count > 0) bytes += bytesOf(*list.quads[first + count].bitmap);
            ++count;
        }
        if (count >= 2 && double(bytes) >= kWorthStages * stageBytes) return {first, count};
        if (atStart) break;
        // The loop's own increment then steps past the quad that ended the run, which is known not
        // to be ready.
        first += count;
    }
    return {0, 0};
}

bool Backdrop::flatten(const DrawList& list, const std::vector<Layer>& layers, std::size_t first,
                       std::size_t count, ArtCache& cache) {
    // The layers are composited over the first one's own pixels, handed over by the cache: no
    // picture is allocated, and the others' pixels are let go.
    const DrawQuad& base = list.quads[first];
    const auto covered = opaqueArea(base);
    const Rect stage{0, 0, double(list.width), double(list.height)};
    if (!covered || !isTranslation(base.transform) || base.alpha < 1 ||
        !(covered->x <= 0 && covered->y <= 0 && covered->right() >= stage.width &&
          covered->bottom() >= stage.height))
        return false;
    // Up to here nothing has changed, so a refusal leaves the layers as they were. From takePixels
    // on, the first layer's own picture no longer has its pixels.
    auto picture = std::make_shared<Bitmap>();
    picture->width = base.bitmap->width;
    picture->height = base.bitmap->height;
    picture->stride = base.bitmap->stride;
    picture->pixels = cache.takePixels(*base.bitmap);
    if (picture->pixels.empty()) return false;
    // Rounded to whole pixels, so the base's pixels are shown without resampling.
    place_ = Matrix::translate(std::round(base.transform.tx), std::round(base.transform.ty));
    DrawList over;
    // The other layers have stage transforms; this brings them into the picture's pixels. With the
    // base at x = -20, a layer at x = 10 is painted at x = 30.
    const Matrix toPicture = place_.inverted();
    for (std::size_t i = first + 1; i < first + count; ++i) {
        DrawQuad q = list.quads[i];
        q.transform = toPicture * q.transform;
        over.quads.push_back(std::move(q));
    }
    Compositor::paintOver(*picture, over);
    picture->opaquePart = opaquePart(*picture);
    picture->version = ++version_;
    picture_ = std::move(picture);
    released_.push_back(base.bitmap);
    // Only after paintOver, which reads these pixels. The returned buffers are discarded, which
    // frees them.
    for (std::size_t i = first + 1; i < first + count; ++i) {
        cache.takePixels(*list.quads[i].bitmap);
        released_.push_back(list.quads[i].bitmap);
    }
    auto layer = layers.begin() + static_cast<std::ptrdiff_t>(first);
    flattened_.assign(layer, layer + static_cast<std::ptrdiff_t>(count));
    over.quads.clear();
    returnFreedMemory();
    return true;
}

// With A, B, C flattened and the list A, C, X, the search finds C past the absent B, so `last`
// becomes 2 and the list ends as backdrop, X.
void Backdrop::substitute(DrawList& list) const {
    // Everything up to the last layer is a layer or hidden under one.
    std::size_t last = 0;
    for (std::size_t i = 0, f = 0; i < list.quads.size() && f < flattened_.size(); ++i) {
        // A layer hidden under an opaque one in front has left the list already.
        auto it = std::find_if(flattened_.begin() + static_cast<std::ptrdiff_t>(f), flattened_.end(),
                               [&](const Layer& l) { return same(l, list.quads[i]); });
        if (it == flattened_.end()) continue;
        f = static_cast<std::size_t>(it - flattened_.begin()) + 1;
        last = i + 1;
    }
    list.quads.erase(list.quads.begin(), list.quads.begin() + static_cast<std::ptrdiff_t>(last));
    // Alpha and clip keep their defaults, since the layers' own alphas are already blended into
    // the picture.
    DrawQuad q;
    q.bitmap = picture_;
    q.transform = place_;
    list.quads.insert(list.quads.begin(), std::move(q));
}

// released_ is left alone on purpose: check still needs it to give those pictures their pixels
// back. Clearing the tracked layers makes steadiness count from 1 again.
void Backdrop::forget() {
    dormantFrames_ = 0;
    flattened_.clear();
    picture_.reset();
    shownLayers_.clear();
    aheadLayers_.clear();
}

}  // namespace vimble
