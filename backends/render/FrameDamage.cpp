// Matching this frame's quads against the last frame's in order; what is not matched changed.
#include "backends/render/FrameDamage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vimble {

namespace {

// More boxes than this are merged: each box is one more clip rectangle and one more upload.
constexpr std::size_t kMaxBoxes = 8;
// Changes over more than this share of the stage are drawn as one whole frame.
constexpr double kWholeShare = 0.5;
// Lists longer than this on both sides of the change are not worth matching: draw it all.
constexpr std::size_t kMaxMatchCells = 1 << 20;

std::int64_t area(const PixelBox& b) {
    return std::int64_t(b.width) * b.height;
}

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool meet(const PixelBox& a, const PixelBox& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Out to whole pixels, cut to the stage.
PixelBox outward(const Rect& r, int width, int height) {
    int x0 = std::max(0, int(std::floor(r.x))), y0 = std::max(0, int(std::floor(r.y)));
    int x1 = std::min(width, int(std::ceil(r.right()))), y1 = std::min(height, int(std::ceil(r.bottom())));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Rect overlap(const Rect& r, const Rect& s) {
    double x0 = std::max(r.x, s.x), y0 = std::max(r.y, s.y);
    double x1 = std::min(r.right(), s.right()), y1 = std::min(r.bottom(), s.bottom());
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

class Boxes {
public:
    void add(PixelBox box) {
        if (box.width <= 0 || box.height <= 0) return;
        for (std::size_t i = 0; i < boxes_.size();) {
            if (meet(box, boxes_[i])) {
                box = unite(box, boxes_[i]);
                boxes_.erase(boxes_.begin() + std::ptrdiff_t(i));
                i = 0;
            } else {
                ++i;
            }
        }
        boxes_.push_back(box);
    }

    // At most kMaxBoxes, merging the pairs that waste the least.
    std::vector<PixelBox> take() {
        while (boxes_.size() > kMaxBoxes) {
            std::size_t bi = 0, bj = 1;
            std::int64_t best = INT64_MAX;
            for (std::size_t i = 0; i < boxes_.size(); ++i)
                for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
                    std::int64_t waste =
                        area(unite(boxes_[i], boxes_[j])) - area(boxes_[i]) - area(boxes_[j]);
                    if (waste < best) best = waste, bi = i, bj = j;
                }
            PixelBox merged = unite(boxes_[bi], boxes_[bj]);
            boxes_.erase(boxes_.begin() + std::ptrdiff_t(bj));
            boxes_.erase(boxes_.begin() + std::ptrdiff_t(bi));
            add(merged);
        }
        return std::move(boxes_);
    }

private:
    std::vector<PixelBox> boxes_;
};

}  // namespace

FrameDamage::Drawn FrameDamage::remember(const DrawQuad& q, int width, int height) {
    Drawn d{q.bitmap, q.bitmap ? q.bitmap->version : 0, q.transform, q.alpha, q.clip, q.fill, q.fillArea, {}};
    Rect placed = q.fill ? q.fillArea
                  : q.bitmap
                      ? q.transform.transformRect({0, 0, double(q.bitmap->width), double(q.bitmap->height)})
                      : Rect{};
    // The compositor rounds a clip to whole pixels; rounding out holds whatever it chose.
    if (q.clip) {
        const Rect& c = *q.clip;
        placed = overlap(placed, {std::floor(c.x), std::floor(c.y), std::ceil(c.right()) - std::floor(c.x),
                                  std::ceil(c.bottom()) - std::floor(c.y)});
    }
    d.box = outward(placed, width, height);
    return d;
}

bool FrameDamage::same(const Drawn& a, const Drawn& b) {
    const bool sameBitmap = !a.bitmap.owner_before(b.bitmap) && !b.bitmap.owner_before(a.bitmap);
    return sameBitmap && a.version == b.version && a.box == b.box && a.alpha == b.alpha && a.fill == b.fill &&
           a.transform.a == b.transform.a && a.transform.b == b.transform.b &&
           a.transform.c == b.transform.c && a.transform.d == b.transform.d &&
           a.transform.tx == b.transform.tx && a.transform.ty == b.transform.ty &&
           a.clip.has_value() == b.clip.has_value() &&
           (!a.clip || (a.clip->x == b.clip->x && a.clip->y == b.clip->y && a.clip->width == b.clip->width &&
                        a.clip->height == b.clip->height)) &&
           a.fillArea.x == b.fillArea.x && a.fillArea.y == b.fillArea.y &&
           a.fillArea.width == b.fillArea.width && a.fillArea.height == b.fillArea.height;
}

std::vector<PixelBox> FrameDamage::update(const DrawList& list) {
    const PixelBox whole{0, 0, std::max(0, list.width), std::max(0, list.height)};
    Last now{list.width, list.height, list.background, {}};
    now.quads.reserve(list.quads.size());
    for (const DrawQuad& q : list.quads) now.quads.push_back(remember(q, list.width, list.height));

    std::optional<Last> last = std::move(last_);
    last_ = std::move(now);
    if (!last || last->width != list.width || last->height != list.height ||
        !(last->background == list.background))
        return {whole};
    const std::vector<Drawn>& was = last->quads;
    const std::vector<Drawn>& is = last_->quads;

    // Most frames change a few quads in the middle: match the common ends first.
    std::size_t head = 0;
    while (head < was.size() && head < is.size() && same(was[head], is[head])) ++head;
    std::size_t tail = 0;
    while (tail < was.size() - head && tail < is.size() - head &&
           same(was[was.size() - 1 - tail], is[is.size() - 1 - tail]))
        ++tail;
    const std::size_t n = was.size() - head - tail, m = is.size() - head - tail;
    if (n == 0 && m == 0) return {};
    if (n * m > kMaxMatchCells) return {whole};

    // The longest run of quads drawn the same in the same order; every other quad, before or
    // now, changed the pixels under it.
    std::vector<std::uint32_t> table((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = same(was[head + i], is[head + j]) ? at(i + 1, j + 1) + 1
                                                         : std::max(at(i + 1, j), at(i, j + 1));
    Boxes boxes;
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (same(was[head + i], is[head + j])) {
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            boxes.add(was[head + i++].box);
        } else {
            boxes.add(is[head + j++].box);
        }
    }
    for (; i < n; ++i) boxes.add(was[head + i].box);
    for (; j < m; ++j) boxes.add(is[head + j].box);

    std::vector<PixelBox> changed = boxes.take();
    std::int64_t total = 0;
    for (const PixelBox& b : changed) total += area(b);
    if (double(total) > kWholeShare * double(area(whole))) return {whole};
    return changed;
}

}  // namespace vimble
