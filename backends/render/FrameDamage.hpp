// What changed on the stage from one frame's draw list to the next, as a few pixel boxes, so the
// compositor blends and the window uploads only those.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "backends/render/DrawList.hpp"

namespace vimble {

// Whole stage pixels.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelBox&) const = default;
};

// How much of a stage of that size the areas cover, 0 to 1.
double shareOfStage(const std::vector<PixelBox>& areas, int width, int height);

class FrameDamage {
public:
    // The areas whose pixels may differ from the last list's, and remembers this list. The whole
    // stage when there is no last list, the size changed, or the changes cover most of it; none
    // when nothing changed.
    std::vector<PixelBox> update(const DrawList& list);
    // The next update answers the whole stage.
    void forget() { last_.reset(); }

private:
    // One quad as it was last drawn. Its bitmap is held weakly, so a picture let go is freed at
    // once, yet no new picture can take its address while it is remembered. A picture that was
    // itself drawn again in place (a stroke growing) is held until the next list has been matched,
    // so the one replacing it can be told apart pixel by pixel.
    struct Drawn {
        std::weak_ptr<const Bitmap> bitmap;
        std::shared_ptr<const Bitmap> held;
        std::uint64_t version = 0;
        Matrix transform;
        double alpha = 1;
        std::optional<Rect> clip;
        std::optional<Colour> fill;
        Rect fillArea;
        PixelBox box;  // the stage pixels it can touch
    };
    struct Last {
        int width = 0;
        int height = 0;
        Colour background;
        std::vector<Drawn> quads;
    };

    static Drawn remember(const DrawQuad& q, int width, int height);
    static bool same(const Drawn& a, const Drawn& b);
    // Where a picture put in the place of another, at whole pixels, shows different pixels; the
    // quads' boxes when that cannot be told cheaply.
    static std::vector<PixelBox> differences(const Drawn& was, const Drawn& is);

    std::optional<Last> last_;
};

}  // namespace vimble
