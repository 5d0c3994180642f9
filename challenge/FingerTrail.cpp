// The finger trail: a white stroke that follows the pointer from press to release, anywhere in the game.
#include "challenge/Challenge.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
// Screen pixels: the root is unscaled, so the stroke is as thick on every screen.
constexpr double kTrailThickness = 20;
constexpr std::uint32_t kTrailColour = 0xFFFFFF;
}  // namespace

void Challenge::listenForFingers() {
    // Once, however many challenges were started.
    stageRef().removeEventListener(EventType::Press, "START_DRAW_STYLUS");
    stageRef().addEventListener(EventType::Press, "START_DRAW_STYLUS",
                                [this](Event&) { START_DRAW_STYLUS(); });
    // The arrows are always the cross's; Enter and Space lift the keyboard's finger when it is down,
    // and press the frontmost default button otherwise.
    shell().addKeyHandler("keyboardFinger", [this](Key key) {
        switch (key) {
            case Key::Up:
            case Key::Down:
            case Key::Left:
            case Key::Right:
                keyboardFingerTo(key);
                return true;
            case Key::Enter:
            case Key::Space:
                return liftKeyboardFinger();
            default:
                return false;
        }
    });
}

void Challenge::START_DRAW_STYLUS() {
    // A press whose release never came (focus lost mid-drag) must not leave its trail behind.
    if (Element* old = myShape_stylus.get(); old && old->parent() == this) removeChild(*old);
    const Point p = globalToLocal(stageRef().pointer());
    auto shape = std::make_unique<Element>();
    shape->name = "";
    // A trail under the finger must never take the press meant for a box or a button.
    shape->mouseEnabled = shape->mouseChildren = false;
    shape->graphics().lineStyle(kTrailThickness, kTrailColour);
    shape->graphics().moveTo(p.x, p.y);
    shape->graphics().lineTo(p.x, p.y);
    myShape_stylus = &addChild(std::move(shape));
    stageRef().addEventListener(EventType::Move, "draws", [this](Event&) { draws(); });
    stageRef().addEventListener(EventType::Release, "stopdraw", [this](Event&) { stopdraw(); });
}

void Challenge::draws() {
    Element* shape = myShape_stylus.get();
    if (!shape) return;
    const Point p = globalToLocal(stageRef().pointer());
    shape->graphics().lineTo(p.x, p.y);
    bringToFront(*shape);
    stageRef().invalidate();
}

void Challenge::stopdraw() {
    stageRef().removeEventListener(EventType::Move, "draws");
    if (Element* shape = myShape_stylus.get(); shape && shape->parent() == this) removeChild(*shape);
}

}  // namespace vimble
