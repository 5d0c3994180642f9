// The question timer's two clocks: the draining bar, which times the question out, and the seconds shown.
#include "challenge/QuestionTimer.hpp"

#include <string>

#include "challenge/Challenge.hpp"
#include "challenge/Pictures.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {

namespace {
constexpr const char* kSecondKey = "UPDATE_CHRONO_AMOUNT";
constexpr Ms kSecond{1000};
}  // namespace

CHRONO_timer::CHRONO_timer(GameRoot& root) : GameElement(root, "CHRONO_timer", Layer::Timer) {
    part("gauge_card_gen").setMask(&part("mask_gauge"));
}

void CHRONO_timer::layout() {
    const double ratio = root_.DEVICE_RATIO;
    scaleX = scaleY = ratio;
    if (auto* board = root_.find<SPRITE_BOARD_style_v1>()) {
        x = board->x + 30 * ratio;
        y = board->y + 30 * ratio;
    }
}

void CHRONO_timer::onFirstShown() {
    RESET_INIT_CHRONO_TIMER();
}

void CHRONO_timer::showTimeLeft() {
    partAs<TextField>("chrono_amount_txt").setText(std::to_string(root_.challenge().GLB_CHRONO_TIME_LEFT));
}

void CHRONO_timer::RESET_INIT_CHRONO_TIMER() {
    STOP_CHRONO();
    root_.challenge().GLB_CHRONO_TIME_LEFT = root_.challenge().GLB_TIME_SPAN_CHRONO_TIME_UP;
    showTimeLeft();
    Element& bar = part("gauge_card_gen");
    const Element& maskPart = part("mask_gauge");
    const Rect mask = maskPart.getBounds(maskPart.parent());
    bar.y = mask.y;
    root_.motion().delayedCall(
        kSecond, kSecondKey, [this] { UPDATE_CHRONO_AMOUNT(); }, this);
    // Quartic ease-in: the bar drains slowly at first and fast at the end.
    bar_ = root_.motion().to(bar, Ms{root_.challenge().GLB_TIME_SPAN_CHRONO_TIME_UP * 1000LL},
                             {{Prop::Y, mask.y + mask.height}},
                             {.ease = Ease::QuartIn, .onComplete = [this] { TIME_OVER(); }});
}

void CHRONO_timer::UPDATE_CHRONO_AMOUNT() {
    if (root_.challenge().GLB_CHRONO_TIME_LEFT <= 0) return;
    --root_.challenge().GLB_CHRONO_TIME_LEFT;
    showTimeLeft();
    root_.motion().delayedCall(
        kSecond, kSecondKey, [this] { UPDATE_CHRONO_AMOUNT(); }, this);
}

void CHRONO_timer::TIME_OVER() {
    Challenge& challenge = root_.challenge();
    if (!challenge.challengeInPlay()) return;
    RESET_INIT_CHRONO_TIMER();
    // Unlike a wrong answer, a timeout replaces the question.
    challenge.loseStarChance(true);
}

void CHRONO_timer::STOP_CHRONO() {
    root_.motion().cancelCalls(kSecondKey);
    root_.motion().cancel(bar_);
}

void CHRONO_timer::kill() {
    beginExit();
    STOP_CHRONO();
    root_.motion().to(*this, Ms{200}, {{Prop::Y, -50}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void Challenge::CONSTRUCT_BLOCK_CHRONO_TIMER() {
    constructNamed<CHRONO_timer>(WhenPresent::Reorder);
}

}  // namespace vimble
