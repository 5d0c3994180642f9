// A press beside the framed stage is the player's hand on the window's sides, not on the game.
#include "runtime/input/ScreenPointer.hpp"

namespace vimble {

std::optional<Point> ScreenPointer::toStage(const StageFrame& frame, PointerAction action, Point screen) {
    if (action == PointerAction::Press) pressOnSide_ = frame.framed() && !frame.inColumn(screen);
    const bool dropped = pressOnSide_;
    if (action == PointerAction::Release) pressOnSide_ = false;
    if (dropped) return std::nullopt;
    return frame.toStage(screen);
}

}  // namespace vimble
