// A press on a big box starts a swipe; the next release anywhere on the stage ends it and has it judged.
#include "challenge/WoodBoxes.hpp"

#include "challenge/Challenge.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/Shell.hpp"

namespace vimble {

CLASS_big_woodbox_table::CLASS_big_woodbox_table(GameRoot& root, int index)
    : GameElement(root, "CLASS_big_woodbox_table"), index_(index) {}

void CLASS_big_woodbox_table::onFirstShown() {
    partAs<TextField>("tf_value_txt").setText(Value_num);
    addEventListener(EventType::Press, "mousedown", [this](Event&) { mousedown(); });
}

void CLASS_big_woodbox_table::layout() {
    // The cross stands on the table band: top and bottom a quarter of the band from its middle,
    // left and right one box width from the middle of the stage.
    Shell& shell = root_.shell();
    const double ratio = root_.DEVICE_RATIO;
    scaleX = scaleY = ratio;
    const double o = toInteger(50 * ratio);
    const double W = root_.stageRef().stageWidth(), w = width();
    const double Zy = shell.zoneY(Shell::Zone::Table), Zh = shell.zoneHeight(Shell::Zone::Table);
    switch (index_) {
        case 0:
            x = W / 2, y = o + Zy + Zh / 4;
            break;
        case 1:
            x = W / 2 + w, y = o + Zy + Zh / 2;
            break;
        case 2:
            x = W / 2, y = o + Zy + Zh * 3 / 4;
            break;
        default:
            x = W / 2 - w, y = o + Zy + Zh / 2;
            break;
    }
}

void CLASS_big_woodbox_table::mousedown() {
    root_.challenge().GLB_ARRAY_SLOT_VALUE_DECK.clear();
    root_.challenge().INIT_HITTEST_VIMBLETABLE_CHECKER();
    listenOnStage(EventType::Release, "mouseup", [this](Event&) { mouseup(); });
}

void CLASS_big_woodbox_table::mouseup() {
    forgetRelease();
    root_.challenge().STOP_HITTEST_VIMBLETABLE_CHECKER();
    root_.challenge().PLAYER_ANSWER_CHECKER();
}

void CLASS_big_woodbox_table::forgetRelease() {
    stopListeningOnStage(EventType::Release, "mouseup");
}

CLASS_mini_woodbox_deck::CLASS_mini_woodbox_deck(GameRoot& root)
    : GameElement(root, "CLASS_mini_woodbox_deck") {
    // The deck only shows the entry; presses go through to the stage.
    mouseEnabled = mouseChildren = false;
}

void CLASS_mini_woodbox_deck::onFirstShown() {
    partAs<TextField>("tf_value_txt").setText(Value_num);
}

}  // namespace vimble
