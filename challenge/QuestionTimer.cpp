// The question timer's two clocks: the draining bar, which times the question out, and the seconds shown.
#include "challenge/QuestionTimer.hpp"

#include <string>

#include "challenge/StarGauge.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr const char* kSecondKey = "UPDATE_CHRONO_AMOUNT";
constexpr Ms kSecond{1000};
constexpr Ms kNextQuestionAfter{500};
}  // namespace

CHRONO_timer::CHRONO_timer(GAME_root& root) : GameElement(root, "CHRONO_timer") {}

void CHRONO_timer::onFirstShown() {
    part("gauge_card_gen").setMask(&part("mask_gauge"));
    RESET_INIT_CHRONO_TIMER();
}

void CHRONO_timer::showTimeLeft() {
    partAs<TextField>("chrono_amount_txt").setText(std::to_string(root_.GLB_CHRONO_TIME_LEFT));
}

void CHRONO_timer::RESET_INIT_CHRONO_TIMER() {
    STOP_CHRONO();
    root_.GLB_CHRONO_TIME_LEFT = root_.GLB_TIME_SPAN_CHRONO_TIME_UP;
    showTimeLeft();
    Element& bar = part("gauge_card_gen");
    const Element& maskPart = part("mask_gauge");
    const Rect mask = maskPart.getBounds(maskPart.parent());
    bar.y = mask.y;
    root_.motion().delayedCall(
        kSecond, kSecondKey, [this] { UPDATE_CHRONO_AMOUNT(); }, this);
    // Quartic ease-in: the bar drains slowly at first and fast at the end.
    bar_ = root_.motion().to(bar, Ms{root_.GLB_TIME_SPAN_CHRONO_TIME_UP * 1000LL},
                             {{Prop::Y, mask.y + mask.height}},
                             {.ease = Ease::QuartIn, .onComplete = [this] { TIME_OVER(); }});
}

void CHRONO_timer::UPDATE_CHRONO_AMOUNT() {
    if (root_.GLB_CHRONO_TIME_LEFT <= 0) return;
    --root_.GLB_CHRONO_TIME_LEFT;
    showTimeLeft();
    root_.motion().delayedCall(
        kSecond, kSecondKey, [this] { UPDATE_CHRONO_AMOUNT(); }, this);
}

void CHRONO_timer::TIME_OVER() {
    GAME_root& root = root_;
    RESET_INIT_CHRONO_TIMER();
    --root.GLB_STAR_CHANCE;
    if (auto* stars = dynamic_cast<BLOCK_STAR_CHANCE_gauge*>(root.getChildByName("BLOCK_STAR_CHANCE_GAUGE")))
        stars->UPDATE_DISPLAY_STAR_CHANCE();
    // Unlike a wrong answer, a timeout replaces the question.
    if (root.GLB_STAR_CHANCE > 0)
        root.motion().delayedCall(kNextQuestionAfter, "CHALLENGE_LAUNCHER",
                                  [&root] { root.CHALLENGE_LAUNCHER(); });
    else
        root.OUT_Of_STAR();
    root.CONSTRUCT_BAD_ANSWER_ANIM();
}

void CHRONO_timer::STOP_CHRONO() {
    root_.motion().cancelCalls(kSecondKey);
    root_.motion().cancel(bar_);
}

void CHRONO_timer::kill() {
    STOP_CHRONO();
    root_.motion().to(*this, Ms{200}, {{Prop::Y, -50}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void GAME_root::CONSTRUCT_BLOCK_CHRONO_TIMER() {
    auto* chrono = constructNamed<CHRONO_timer>("CHRONO_TIMER", WhenPresent::Reorder);
    if (!chrono) return;
    chrono->scaleX = chrono->scaleY = DEVICE_RATIO;
    if (Element* board = getChildByName("BLACK_BOARD")) {
        chrono->x = board->x + 30 * DEVICE_RATIO;
        chrono->y = board->y + 30 * DEVICE_RATIO;
    }
}

}  // namespace vimble
