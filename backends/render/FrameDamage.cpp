// Matching this frame's quads against the last frame's in order; what is not matched changed.
#include "backends/render/FrameDamage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vimble {

namespace {

// More boxes than this are merged: each box is one more clip rectangle and one more upload.
constexpr std::size_t kMaxBoxes = 8;
// Changes over more than this share of the stage are drawn as one whole frame.
constexpr double kWholeShare = 0.5;
// Pictures drawn again in place over more pixels than this are not compared: their boxes count.
constexpr std::int64_t kMaxDiffPixels = 1 << 20;
constexpr double kIdentityTolerance = 1e-6;
// Pictures kept to compare with their next drawing take at most this share of a stage's pixels.
constexpr double kHeldStageShare = 0.25;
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

bool sameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool sameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    return a.has_value() == b.has_value() && (!a || sameRect(*a, *b));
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

double shareOfStage(const std::vector<PixelBox>& areas, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    double covered = 0;
    for (const PixelBox& b : areas) covered += double(area(b));
    return covered / (double(width) * height);
}

FrameDamage::Drawn FrameDamage::remember(const DrawQuad& q, int width, int height) {
    Drawn d{q.bitmap,   nullptr, q.bitmap ? q.bitmap->version : 0, q.transform, q.alpha, q.clip, q.fill,
            q.fillArea, {}};
    Rect placed = placedArea(q);
    // The compositor rounds a clip to whole pixels; rounding out holds whatever it chose.
    if (q.clip) {
        const Rect& c = *q.clip;
        placed = intersect(placed, {std::floor(c.x), std::floor(c.y), std::ceil(c.right()) - std::floor(c.x),
                                    std::ceil(c.bottom()) - std::floor(c.y)});
    }
    d.box = outward(placed, width, height);
    return d;
}

bool FrameDamage::same(const Drawn& a, const Drawn& b) {
    const Matrix &s = a.transform, &t = b.transform;
    const bool sameBitmap = !a.bitmap.owner_before(b.bitmap) && !b.bitmap.owner_before(a.bitmap);
    return sameBitmap && a.version == b.version && a.box == b.box && a.alpha == b.alpha && a.fill == b.fill &&
           s.a == t.a && s.b == t.b && s.c == t.c && s.d == t.d && s.tx == t.tx && s.ty == t.ty &&
           sameClip(a.clip, b.clip) && sameRect(a.fillArea, b.fillArea);
}

std::vector<PixelBox> FrameDamage::differences(const Drawn& was, const Drawn& is) {
    auto placedAtWholePixels = [](const Drawn& d) {
        const Matrix& t = d.transform;
        return !d.fill && std::abs(t.a - 1) < kIdentityTolerance && std::abs(t.d - 1) < kIdentityTolerance &&
               std::abs(t.b) < kIdentityTolerance && std::abs(t.c) < kIdentityTolerance;
    };
    const std::vector<PixelBox> both{was.box, is.box};
    std::shared_ptr<const Bitmap> old = was.bitmap.lock(), current = is.bitmap.lock();
    // A picture whose rows were painted in place since (painted ahead) has no old pixels to compare,
    // nor one whose pixels a backdrop took.
    if (!old || !current || old->pixels.empty() || (old == current && was.version != is.version) ||
        !placedAtWholePixels(was) || !placedAtWholePixels(is) || was.alpha != is.alpha ||
        !sameClip(was.clip, is.clip))
        return both;
    const PixelBox around = unite(was.box, is.box);
    if (area(around) > kMaxDiffPixels) return both;

    // The pixel each picture puts at a stage point, transparent outside it (as the compositor places it).
    struct Placed {
        const Bitmap& b;
        int x0, y0;
        const std::uint32_t* row(int y) const {
            if (y < y0 || y >= y0 + b.height) return nullptr;
            return reinterpret_cast<const std::uint32_t*>(b.pixels.data() + std::size_t(y - y0) * b.stride);
        }
        std::uint32_t at(const std::uint32_t* r, int x) const {
            return r && x >= x0 && x < x0 + b.width ? r[x - x0] : 0;
        }
    };
    const Placed before{*old, int(std::round(was.transform.tx)), int(std::round(was.transform.ty))};
    const Placed now{*current, int(std::round(is.transform.tx)), int(std::round(is.transform.ty))};
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (int y = around.y; y < around.y + around.height; ++y) {
        const std::uint32_t *rb = before.row(y), *rn = now.row(y);
        if (!rb && !rn) continue;
        // Most rows of a grown stroke are the same where both pictures lie.
        if (rb && rn && before.x0 == now.x0 && before.b.width == now.b.width &&
            std::memcmp(rb, rn, std::size_t(now.b.width) * 4) == 0)
            continue;
        int first = around.x, last = around.x + around.width - 1;
        while (first <= last && before.at(rb, first) == now.at(rn, first)) ++first;
        if (first > last) continue;
        while (before.at(rb, last) == now.at(rn, last)) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y), y1 = y + 1;
    }
    if (x1 <= x0) return {};
    return {{x0, y0, x1 - x0, y1 - y0}};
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
    std::vector<Drawn>& is = last_->quads;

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
    // Between two matched quads, as many gone as come are pictures drawn again in their places
    // (a stroke grown, a number changed): only their differing pixels count.
    Boxes boxes;
    std::vector<std::size_t> gone, come;
    std::size_t heldBytes = 0;
    const std::size_t maxHeldBytes = std::size_t(area(whole)) * 4 * kHeldStageShare;
    auto settleGap = [&] {
        if (gone.size() == come.size()) {
            for (std::size_t k = 0; k < gone.size(); ++k) {
                for (const PixelBox& b : differences(was[gone[k]], is[come[k]])) boxes.add(b);
                // Drawn again in place once, likely again next frame: kept to compare with.
                Drawn& d = is[come[k]];
                d.held = d.bitmap.lock();
                if (d.held && heldBytes + d.held->pixels.size() <= maxHeldBytes) {
                    heldBytes += d.held->pixels.size();
                } else {
                    d.held.reset();
                }
            }
        } else {
            for (std::size_t k : gone) boxes.add(was[k].box);
            for (std::size_t k : come) boxes.add(is[k].box);
        }
        gone.clear();
        come.clear();
    };
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (same(was[head + i], is[head + j])) {
            settleGap();
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            gone.push_back(head + i++);
        } else {
            come.push_back(head + j++);
        }
    }
    for (; i < n; ++i) gone.push_back(head + i);
    for (; j < m; ++j) come.push_back(head + j);
    settleGap();

    std::vector<PixelBox> changed = boxes.take();
    std::int64_t total = 0;
    for (const PixelBox& b : changed) total += area(b);
    if (double(total) > kWholeShare * double(area(whole))) return {whole};
    return changed;
}

}  // namespace vimble
