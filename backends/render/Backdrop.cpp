// Flattening the back layers once, standing in for them, and giving their pictures back.
#include "backends/render/Backdrop.hpp"

#include <algorithm>

#include "backends/render/ArtCache.hpp"
#include "backends/render/CairoPaint.hpp"
#include "backends/render/Compositor.hpp"
#include "backends/render/FreedMemory.hpp"
#include "backends/render/PictureBatch.hpp"

namespace vimble {

namespace {

// Flattening costs a composite of the layers and, in that frame, of the whole stage: worth it only
// where the layers hold more pixels than the backdrop does.
constexpr double kWorthStages = 1.5;

bool sameMatrix(const Matrix& x, const Matrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool sameClip(const std::optional<Rect>& r, const std::optional<Rect>& s) {
    return r.has_value() == s.has_value() &&
           (!r || (r->x == s->x && r->y == s->y && r->width == s->width && r->height == s->height));
}

std::size_t bytesOf(const Bitmap& b) {
    return static_cast<std::size_t>(b.stride) * static_cast<std::size_t>(b.height);
}

}  // namespace

Backdrop::Layer Backdrop::layerOf(const DrawQuad& q) {
    return {q.bitmap, q.bitmap ? q.bitmap->version : 0, q.transform, q.alpha, q.clip, 1};
}

bool Backdrop::same(const Layer& layer, const DrawQuad& q) {
    return q.bitmap && !q.fill && layer.bitmap.lock() == q.bitmap && layer.version == q.bitmap->version &&
           sameMatrix(layer.transform, q.transform) && layer.alpha == q.alpha && sameClip(layer.clip, q.clip);
}

void Backdrop::check(const DrawList& list, const std::vector<bool>& hidden, ArtCache& cache) {
    if (!flattened_.empty()) {
        // The layers must lead what the frame shows, in their order; hidden quads do not count.
        std::size_t f = 0;
        for (std::size_t i = 0; i < list.quads.size() && f < flattened_.size(); ++i) {
            if (same(flattened_[f], list.quads[i])) {
                ++f;
            } else if (!hidden[i]) {
                break;
            }
        }
        if (f < flattened_.size()) forget();
    }
    // What the list shows of the pictures let go, and the backdrop does not, gets its pixels back.
    std::erase_if(released_, [](const auto& b) { return b.expired(); });
    for (std::size_t i = 0; i < list.quads.size() && !released_.empty(); ++i) {
        const DrawQuad& q = list.quads[i];
        if (hidden[i] || !q.bitmap) continue;
        if (std::any_of(flattened_.begin(), flattened_.end(), [&](const Layer& l) { return same(l, q); }))
            continue;
        auto it = std::find_if(released_.begin(), released_.end(),
                               [&](const auto& b) { return b.lock() == q.bitmap; });
        if (it == released_.end()) continue;
        cache.paintAgain(*q.bitmap);
        released_.erase(it);
    }
}

void Backdrop::apply(DrawList& list, ArtCache& cache, bool quiet) {
    if (!flattened_.empty()) {
        substitute(list);
        return;
    }
    track(list);
    if (!quiet) return;
    if (std::size_t count = flattenable(list, cache)) flatten(list, cache, count);
}

void Backdrop::track(const DrawList& list) {
    const double layerBytes = kLayerShare * 4.0 * list.width * list.height;
    std::vector<Layer> now;
    for (const DrawQuad& q : list.quads) {
        if (!q.bitmap || q.fill || double(bytesOf(*q.bitmap)) < layerBytes) break;
        Layer layer = layerOf(q);
        if (now.size() < layers_.size() && same(layers_[now.size()], q))
            layer.steadyFrames = layers_[now.size()].steadyFrames + 1;
        now.push_back(std::move(layer));
    }
    layers_ = std::move(now);
}

std::size_t Backdrop::flattenable(const DrawList& list, const ArtCache& cache) const {
    std::size_t count = 0, bytes = 0;
    while (count < layers_.size() && layers_[count].steadyFrames >= kSteadyFrames &&
           cache.pixelsReady(*list.quads[count].bitmap)) {
        bytes += bytesOf(*list.quads[count].bitmap);
        ++count;
    }
    const double stageBytes = 4.0 * list.width * list.height;
    return count >= 2 && double(bytes) >= kWorthStages * stageBytes ? count : 0;
}

void Backdrop::flatten(DrawList& list, ArtCache& cache, std::size_t count) {
    DrawList layers;
    layers.width = list.width;
    layers.height = list.height;
    layers.background = list.background;
    layers.quads.assign(list.quads.begin(), list.quads.begin() + static_cast<std::ptrdiff_t>(count));
    picture_ = makeBitmap(list.width, list.height);
    Compositor::paintWhole(*picture_, layers);
    picture_->opaquePart = opaquePart(*picture_);
    picture_->version = ++version_;
    flattened_.assign(layers_.begin(), layers_.begin() + static_cast<std::ptrdiff_t>(count));
    for (const DrawQuad& q : layers.quads) {
        cache.releasePixels(*q.bitmap);
        released_.push_back(q.bitmap);
    }
    layers.quads.clear();
    returnFreedMemory();
    substitute(list);
}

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
    DrawQuad q;
    q.bitmap = picture_;
    list.quads.insert(list.quads.begin(), std::move(q));
}

void Backdrop::forget() {
    flattened_.clear();
    picture_.reset();
    layers_.clear();
}

}  // namespace vimble
