// The loading overlay: set up when shown, the circle turning until the overlay's time is up, then an
// exit like the popups'.
#include "monetisation/LoadingCircle.hpp"

#include "runtime/display/TextField.hpp"
#include "shell/GameRoot.hpp"

namespace vimble {

namespace {
constexpr const char* kExitKey = "kill_popup_loader_circle";
constexpr const char* kArc = "Circle_anim/arc";
constexpr Ms kTurn{1000};
constexpr Ms kExit{200};
}  // namespace

POPUP_circle_loader_screen::POPUP_circle_loader_screen(GameRoot& root, std::int32_t seconds,
                                                       std::string message)
    : GameElement(root, "POPUP_circle_loader_screen"),
      msg_injected(std::move(message)),
      timer_kill(seconds) {}

void POPUP_circle_loader_screen::layout() {
    const double ratio = root_.DEVICE_RATIO;
    coverStage(part("bg_black_transparent"));
    placeCircle(part("Circle_anim"), ratio, root_.stageRef());
    Element& text = part("msg_txt");
    text.scaleX = text.scaleY = ratio;
    text.x = root_.stageRef().stageWidth() / 2.0;
    text.y = root_.stageRef().stageHeight() / 2.0;
}

void POPUP_circle_loader_screen::placeCircle(Element& circle, double ratio, const Stage& stage) {
    circle.scaleX = circle.scaleY = 2 * ratio;
    circle.x = stage.stageWidth() / 2.0;
    circle.y = stage.stageHeight() / 2.0;
}

void LoadingCircleAhead::layout() {
    POPUP_circle_loader_screen::placeCircle(*this, root_.DEVICE_RATIO, root_.stageRef());
}

void POPUP_circle_loader_screen::onFirstShown() {
    if (msg_injected) partAs<TextField>("msg_txt").setText(*msg_injected);
    part("bg_black_transparent").alpha = 0.6;
    root_.motion().delayedCall(
        Ms{timer_kill * 1000LL}, kExitKey, [this] { kill_popup_loader_circle(); }, this);
    turn();
}

// Only the gold arc turns: the disc under it looks the same at every angle, so it stays a still
// picture instead of being resampled across its whole size every frame.
void POPUP_circle_loader_screen::turn() {
    Element& arc = part(kArc);
    arc.rotation = 0;
    root_.motion().to(arc, kTurn, {{Prop::Rotation, 360}}, {.onComplete = [this] { turn(); }});
}

void POPUP_circle_loader_screen::kill_popup_loader_circle() {
    beginExit();
    Element& circle = part("Circle_anim");
    root_.motion().to(part("bg_black_transparent"), kExit, {{Prop::Alpha, 0}}, {.ease = Ease::QuartOut});
    root_.motion().cancelTweensOf(part(kArc));
    root_.motion().to(circle, kExit, {{Prop::Scale, 0.3}, {Prop::Alpha, 0}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void POPUP_circle_loader_screen::removeallchild() {
    root_.motion().cancelCalls(kExitKey);
    GameElement::removeallchild();
}

}  // namespace vimble
