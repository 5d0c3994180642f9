// Pointer dispatch: the frontmost element whose drawn shape is under the pointer gets the event,
// then its parents, then the stage.
#pragma once

#include "runtime/display/Stage.hpp"

namespace vimble {

enum class PointerAction { Press, Move, Release };

class PointerInput {
public:
    explicit PointerInput(Stage& stage) : stage_(stage) {}
    // Handles one pointer event at once (and a click when a release ends on the pressed element).
    void dispatch(PointerAction action, Point stagePoint);
    // The element that would receive a press at this point (the stage when none).
    Element* targetAt(Point stagePoint) const;
    bool pressed() const { return pressed_; }

private:
    void bubble(EventType type, Element& target, Point stagePoint);

    Stage& stage_;
    ElementRef pressTarget_;
    bool pressed_ = false;
};

}  // namespace vimble
