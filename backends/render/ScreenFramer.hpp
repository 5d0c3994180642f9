// A framed stage on its screen: the sides' quiet backdrop, and the stage's frame in its column.
#pragma once

#include <cstdint>
#include <memory>

#include "backends/render/DrawList.hpp"
#include "runtime/display/Stage.hpp"

namespace vimble {

// Every backend puts its frame through this after the device's own screens, so the window, a
// screenshot and the browser show the same screen.
class ScreenFramer {
public:
    // The stage's list itself when the stage fills its screen. Otherwise a list of the screen's
    // size: the two sides, then the stage's quads moved into the column and cut to it. Valid until
    // the next call.
    const DrawList& frame(const DrawList& stageList, const Stage& stage);

    // A side picture is never larger than this many pixels; a bigger side is drawn at a lower
    // resolution and scaled up, which a dimmed backdrop hides.
    static constexpr double kMaxSidePixels = 4.0 * 1024 * 1024;

private:
    // Paints the two sides for this screen: the stage's side art at the column's scale,
    // continuing the column's left and right, dimmed, with a soft shadow along the column.
    void paintSides(const Stage& stage);

    DrawList framed_;
    DrawQuad left_;
    DrawQuad right_;
    StageFrame paintedFor_;
    std::uint64_t paintedArt_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace vimble
