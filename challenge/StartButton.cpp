// The PLAY button rises from below the screen; a click snaps it small, starts a challenge, and it fades out.
#include "challenge/StartButton.hpp"

#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr Ms kRise{1000};
constexpr Ms kBounce{500};
constexpr Ms kExit{200};
}  // namespace

void BTN_START_challenge::onFirstShown() {
    const double H = root_.stageRef().stageHeight();
    scaleX = scaleY = 1.1 * root_.DEVICE_RATIO;
    x = root_.stageRef().stageWidth() / 2.0;
    y = H;
    root_.motion().to(*this, kRise, {{Prop::Y, H - 2 * height()}}, {.ease = Ease::QuartOut});
    addEventListener(EventType::Click, "Call_Start_AP", [this](Event&) { Call_Start_AP(); });
}

void BTN_START_challenge::Call_Start_AP() {
    BOUNCE_BTN();
    root_.ACTIONPHASE_GAME_LAUNCHER();
    kill();
}

void BTN_START_challenge::BOUNCE_BTN() {
    root_.motion().cancelTweensOf(*this);
    scaleX = scaleY = 0.5;
    root_.motion().to(*this, kBounce, {{Prop::Scale, root_.DEVICE_RATIO}}, {.ease = Ease::QuartOut});
}

void BTN_START_challenge::kill() {
    // Leaving: a second tap during the exit would start another challenge over this one.
    mouseEnabled = mouseChildren = false;
    root_.motion().cancelTweensOf(*this);
    root_.motion().to(*this, kExit, {{Prop::Scale, 0.3}, {Prop::Alpha, 0}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void GAME_root::CONSTRUCT_BTN_START_AP() {
    if (auto* button = constructNamed<BTN_START_challenge>("BTN_start_challenge", WhenPresent::Reorder))
        button->scaleX = button->scaleY = DEVICE_RATIO;
}

}  // namespace vimble
