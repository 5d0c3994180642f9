// The countdown: the panel rises from below, then 3, 2 and 1 each pop for 0.7 s; then the first question.
#include "challenge/StartingBlock.hpp"

#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr Ms kRise{500};
constexpr Ms kBeat{700};
constexpr const char* kDigits[] = {"UI_box/NUM_3", "UI_box/NUM_2", "UI_box/NUM_1"};
}  // namespace

void POPUP_starting_block::onFirstShown() {
    layBackdropAndBox();
    part("UI_box/NUM_3").visible = true;
    part("UI_box/NUM_2").visible = false;
    part("UI_box/NUM_1").visible = false;

    root_.PLAYSOUND_FX_WOOSH();
    const double H = root_.stageRef().stageHeight();
    box().y = H;
    root_.motion().to(box(), kRise, {{Prop::Y, H / 2}},
                      {.ease = Ease::BackOut, .onComplete = [this] { COUNT_DOWN_3(); }});
}

void POPUP_starting_block::beat(const char* digit, std::function<void()> then) {
    for (const char* d : kDigits) part(d).visible = (d == digit);
    const double ratio = root_.DEVICE_RATIO;
    box().scaleX = box().scaleY = 2 * ratio;
    root_.motion().to(box(), kBeat, {{Prop::Scale, ratio}},
                      {.ease = Ease::BackOut, .onComplete = std::move(then)});
}

void POPUP_starting_block::COUNT_DOWN_3() {
    root_.PlaySoundFX_STARTING_BLOCK();
    beat(kDigits[0], [this] { COUNT_DOWN_2(); });
}

void POPUP_starting_block::COUNT_DOWN_2() {
    beat(kDigits[1], [this] { COUNT_DOWN_1(); });
}

void POPUP_starting_block::COUNT_DOWN_1() {
    beat(kDigits[2], [this] {
        root_.CALL_START_CHALLENGE();
        kill();
    });
}

void GAME_root::CONSTRUCT_POPUP_STARTING_BLOCK() {
    constructNamed<POPUP_starting_block>("POPUP_STARTING_BLOCK", WhenPresent::Reorder);
}

}  // namespace vimble
