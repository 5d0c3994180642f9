// The keyboard's finger on the cross: arrows press and move through the boxes by the pointer's own
// path, so the swipe's hit test, the trail and the judging treat it as a finger.
#include "challenge/Challenge.hpp"
#include "challenge/WoodBoxes.hpp"

namespace vimble {

namespace {

// The boxes of the cross: 0 top, 1 right, 2 bottom, 3 left.
int boxOf(Key arrow) {
    switch (arrow) {
        case Key::Up:
            return 0;
        case Key::Right:
            return 1;
        case Key::Down:
            return 2;
        default:
            return 3;
    }
}

}  // namespace

bool Challenge::keyboardFingerTo(Key arrow) {
    auto* box = find<CLASS_big_woodbox_table>(boxOf(arrow));
    if (!box || !challengeInPlay()) return false;
    const Rect b = box->getBounds(&stageRef());
    const Point centre{b.x + b.width / 2, b.y + b.height / 2};
    // A finger whose swipe ended under it (the question was replaced) is lifted before it presses anew.
    const bool swiping = stageRef().hasEventListener(EventType::EnterFrame, "HIT_TEST_VIMBLE_TABLE");
    if (keyboardFingerDown_ && !swiping) liftKeyboardFinger();
    runtime().queuePointer(keyboardFingerDown_ ? PointerAction::Move : PointerAction::Press, centre);
    keyboardFingerDown_ = true;
    keyboardFinger_ = centre;
    return true;
}

bool Challenge::liftKeyboardFinger() {
    if (!keyboardFingerDown_) return false;
    runtime().queuePointer(PointerAction::Release, keyboardFinger_);
    keyboardFingerDown_ = false;
    return true;
}

}  // namespace vimble
