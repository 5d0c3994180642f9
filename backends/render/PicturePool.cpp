// Keeping and finding pictures by the exact art and placement they were drawn from.
#include "backends/render/PicturePool.hpp"

#include <algorithm>

namespace vimble {

namespace {

bool sameMatrix(const Matrix& x, const Matrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool sameRect(const Rect& r, const Rect& s) {
    return r.x == s.x && r.y == s.y && r.width == s.width && r.height == s.height;
}

}  // namespace

void PicturePool::put(PictureArt art, const Matrix& raster, const Rect& region,
                      std::shared_ptr<Bitmap> bitmap, ElementRef owner) {
    if (!bitmap || bitmap->pixels.size() > budget_) return;
    bytes_ += bitmap->pixels.size();
    kept_.push_back({std::move(art), raster, region, std::move(bitmap), std::move(owner), frame_});
}

std::shared_ptr<Bitmap> PicturePool::take(const PictureArt& art, const Matrix& raster, const Rect& region) {
    auto found = takeWhere(art, [&](const Matrix& r, const Rect& g, const Bitmap&) {
        return sameMatrix(r, raster) && sameRect(g, region);
    });
    return found ? std::move(found->bitmap) : nullptr;
}

std::optional<PicturePool::Taken> PicturePool::takeWhere(const PictureArt& art, const Wanted& wanted) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (!wanted(it->raster, it->region, *it->bitmap) || it->art != art) continue;
        Taken found{std::move(it->bitmap), it->raster, it->region};
        bytes_ -= found.bitmap->pixels.size();
        kept_.erase(it);
        return found;
    }
    return std::nullopt;
}

void PicturePool::setBudget(std::size_t bytes) {
    ++frame_;
    budget_ = bytes;
    std::erase_if(kept_, [&](const Kept& k) {
        if (frame_ - k.frame <= kKeptFrames) return false;
        bytes_ -= k.bitmap->pixels.size();
        return true;
    });
    trimToBudget();
}

void PicturePool::trimToBudget() {
    auto evictFirst = [](const Kept& x, const Kept& y) {
        const bool xGone = !x.owner, yGone = !y.owner;
        if (xGone != yGone) return xGone;
        return x.frame != y.frame ? x.frame < y.frame : x.bitmap->pixels.size() < y.bitmap->pixels.size();
    };
    while (bytes_ > budget_ && !kept_.empty()) {
        auto evicted = std::min_element(kept_.begin(), kept_.end(), evictFirst);
        bytes_ -= evicted->bitmap->pixels.size();
        kept_.erase(evicted);
    }
}

}  // namespace vimble
