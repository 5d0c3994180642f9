// The PLAY button rises from below the screen; a click snaps it small, starts a challenge, and it fades out.
#include "challenge/StartButton.hpp"

#include "challenge/Challenge.hpp"

namespace vimble {

namespace {
constexpr Ms kRise{1000};
constexpr Ms kBounce{500};
constexpr Ms kExit{200};
}  // namespace

void BTN_START_challenge::layout() {
    // A rise still on its way ends where the new size puts the button.
    root_.motion().cancel(rise_);
    scaleX = scaleY = 1.1 * root_.DEVICE_RATIO;
    x = root_.stageRef().stageWidth() / 2.0;
    y = root_.stageRef().stageHeight() - 2 * height();
}

void BTN_START_challenge::onFirstShown() {
    const double restY = y;
    y = root_.stageRef().stageHeight();
    rise_ = root_.motion().to(*this, kRise, {{Prop::Y, restY}}, {.ease = Ease::QuartOut});
    addEventListener(EventType::Click, "Call_Start_AP", [this](Event&) { Call_Start_AP(); });
}

void BTN_START_challenge::Call_Start_AP() {
    BOUNCE_BTN();
    root_.challenge().ACTIONPHASE_GAME_LAUNCHER();
    kill();
}

void BTN_START_challenge::BOUNCE_BTN() {
    root_.motion().cancelTweensOf(*this);
    scaleX = scaleY = 0.5;
    root_.motion().to(*this, kBounce, {{Prop::Scale, root_.DEVICE_RATIO}}, {.ease = Ease::QuartOut});
}

void BTN_START_challenge::kill() {
    beginExit();
    // Leaving: a second tap during the exit would start another challenge over this one.
    mouseEnabled = mouseChildren = false;
    root_.motion().cancelTweensOf(*this);
    root_.motion().to(*this, kExit, {{Prop::Scale, 0.3}, {Prop::Alpha, 0}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void Challenge::CONSTRUCT_BTN_START_AP() {
    constructNamed<BTN_START_challenge>(WhenPresent::Reorder);
}

}  // namespace vimble
