// The pointer on the screen, taken into the stage's column.
#pragma once

#include <optional>

#include "runtime/display/StageFrame.hpp"
#include "runtime/input/PointerInput.hpp"

namespace vimble {

// Screen pixels to stage pixels. On a framed screen a press on a side, and the moves and the
// release of that press, reach nothing; a press in the column is the game's to its release, which
// may end anywhere (a swipe that runs off the column still ends).
class ScreenPointer {
public:
    std::optional<Point> toStage(const StageFrame& frame, PointerAction action, Point screen);

private:
    bool pressOnSide_ = false;
};

}  // namespace vimble
