// Pictures no element shows any more, kept within a byte budget: a screen built again
// from the same art (the splash under each screen of the start) finds its pictures drawn.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/render/DrawList.hpp"
#include "runtime/display/Element.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/display/Graphics.hpp"

namespace vimble {

// What a picture shows: its shapes and, for a text field, everything its text is laid out from.
struct PictureArt {
    PictureArt(std::vector<Shape> drawnShapes = {}, std::string laidOutText = {})
        : shapes(std::move(drawnShapes)), text(std::move(laidOutText)) {}
    std::vector<Shape> shapes;
    std::string text;
    bool empty() const { return shapes.empty() && text.empty(); }
    bool operator==(const PictureArt&) const = default;
};

class PicturePool {
public:
    // Keeps a picture of this art drawn under `raster` into `region` (the picture's box in that
    // space), until trim() or the next setBudget() finds the pool past its budget: then the
    // pictures of elements gone go before those of `owner`s still there (covered or hidden, likely
    // to be shown again), then those kept longest, and of those kept in the same frame (a screen
    // let go at once) the smallest first, as a full-screen backdrop costs the most to draw again.
    void put(PictureArt art, const Matrix& raster, const Rect& region, std::shared_ptr<Bitmap> bitmap,
             ElementRef owner = {});
    // The picture of exactly this art under exactly this raster and region, taken out of the pool,
    // or nothing.
    std::shared_ptr<Bitmap> take(const PictureArt& art, const Matrix& raster, const Rect& region);
    // The first picture of exactly this art that `wanted` accepts (given its raster, region and
    // bitmap), taken out of the pool, or nothing.
    struct Taken {
        std::shared_ptr<Bitmap> bitmap;
        Matrix raster;
        Rect region;
    };
    using Wanted = std::function<bool(const Matrix& raster, const Rect& region, const Bitmap& bitmap)>;
    std::optional<Taken> takeWhere(const PictureArt& art, const Wanted& wanted);

    // Call once a frame: sets the budget, starts the frame's age and lets go of the pictures kept
    // for kKeptFrames. A screen rebuilt from the same art asks within a few frames; holding its
    // pictures longer would only raise the memory of the screens that follow.
    void setBudget(std::size_t bytes);
    static constexpr std::uint64_t kKeptFrames = 120;
    // Lets go of what is past the budget. Call once the frame has taken back what it shows: a
    // screen let go and the one built in its place in the same frame share their art (the splash's
    // title card under the terms), which a trim at each put could let go first.
    void trim() { trimToBudget(); }
    // Lowers this frame's budget to `bytes` (never raises it) and lets go of what is past it.
    void lowerBudget(std::size_t bytes) {
        budget_ = std::min(budget_, bytes);
        trimToBudget();
    }
    std::size_t bytes() const { return bytes_; }

private:
    struct Kept {
        PictureArt art;
        Matrix raster;
        Rect region;
        std::shared_ptr<Bitmap> bitmap;
        ElementRef owner;
        std::uint64_t frame = 0;
    };
    void trimToBudget();

    std::list<Kept> kept_;
    std::uint64_t frame_ = 0;
    std::size_t bytes_ = 0;
    std::size_t budget_ = 0;
};

}  // namespace vimble
