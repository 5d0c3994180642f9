// The countdown: the panel rises from below, then 3, 2 and 1 each pop for 0.7 s; then the first question.
#include "challenge/StartingBlock.hpp"

#include <algorithm>
#include <iterator>

#include "challenge/Challenge.hpp"
#include "presentation/Presentation.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "shell/GameRoot.hpp"

namespace vimble {

namespace {
constexpr Ms kRise{500};
constexpr Ms kBeat{700};
// How large a beat pops the panel, from where it settles back to rest.
constexpr double kPopScale = 2;
// Its copy at that size is painted from here on in the rise, its words on the game's thread, and
// the next digit's once a beat has settled past the frames that average its pictures down.
constexpr Ms kPaintPopAheadAfter{100};
constexpr Ms kPaintNextPopAheadAfter{400};
constexpr const char* kDigits[] = {"UI_box/NUM_3", "UI_box/NUM_2", "UI_box/NUM_1"};
}  // namespace

void POPUP_starting_block::onFirstShown() {
    part("UI_box/NUM_3").visible = true;
    part("UI_box/NUM_2").visible = false;
    part("UI_box/NUM_1").visible = false;

    // Past the challenge's first frame, which draws the whole screen.
    root_.motion().delayedCall(
        kPaintPopAheadAfter, "paintPopAhead", [this] { paintPopAhead(kDigits[0]); }, this);

    root_.presentation().PLAYSOUND_FX_WOOSH();
    // From the bottom edge of the stage up to the middle.
    box().y = stageBottom();
    root_.motion().to(box(), kRise, {{Prop::Y, 0}},
                      {.ease = Ease::BackOut, .onComplete = [this] { COUNT_DOWN_3(); }});
}

void POPUP_starting_block::paintPopAhead(const char* digit) {
    // The popup's own art, its panel where the beat pops it: in the middle at twice its size, with
    // that beat's digit alone.
    auto ahead = std::make_unique<Element>();
    root_.runtime().art().buildInto(*ahead, className);
    ahead->removeChild(requirePart(*ahead, "bg_black_transparent"));
    Element& panel = requirePart(*ahead, "UI_box");
    panel.scaleX = panel.scaleY = kPopScale;
    for (const char* d : kDigits) {
        Element& other = requirePart(*ahead, d);
        if (d != digit) panel.removeChild(other);
    }
    ahead->name = "UI_box_popped_ahead";
    ahead->visible = false;
    ahead->paintAhead = ahead->paintTextAhead = true;
    ahead->mouseEnabled = ahead->mouseChildren = false;
    popAhead_ = &addChild(std::move(ahead));
}

void POPUP_starting_block::beat(const char* digit, std::function<void()> then) {
    // Its pictures wait in the renderer's pool now, for the panel popping as they were painted.
    if (popAhead_) {
        removeChild(*popAhead_);
        popAhead_ = nullptr;
    }
    for (const char* d : kDigits) part(d).visible = (d == digit);
    box().scaleX = box().scaleY = kPopScale;
    const auto* next = std::find(std::begin(kDigits), std::end(kDigits), digit) + 1;
    if (next != std::end(kDigits))
        root_.motion().delayedCall(
            kPaintNextPopAheadAfter, "paintPopAhead", [this, next] { paintPopAhead(*next); }, this);
    root_.motion().to(box(), kBeat, {{Prop::Scale, 1}},
                      {.ease = Ease::BackOut, .onComplete = std::move(then)});
}

void POPUP_starting_block::COUNT_DOWN_3() {
    root_.presentation().PlaySoundFX_STARTING_BLOCK();
    beat(kDigits[0], [this] { COUNT_DOWN_2(); });
}

void POPUP_starting_block::COUNT_DOWN_2() {
    beat(kDigits[1], [this] { COUNT_DOWN_1(); });
}

void POPUP_starting_block::COUNT_DOWN_1() {
    beat(kDigits[2], [this] {
        root_.challenge().CALL_START_CHALLENGE();
        kill();
    });
}

void Challenge::CONSTRUCT_POPUP_STARTING_BLOCK() {
    constructNamed<POPUP_starting_block>(WhenPresent::Reorder);
}

}  // namespace vimble
