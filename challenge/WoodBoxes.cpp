// A press on a big box starts a swipe; the next release anywhere on the stage ends it and has it judged.
#include "challenge/WoodBoxes.hpp"

#include "runtime/display/TextField.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

CLASS_big_woodbox_table::CLASS_big_woodbox_table(GAME_root& root)
    : GameElement(root, "CLASS_big_woodbox_table") {}

void CLASS_big_woodbox_table::onFirstShown() {
    partAs<TextField>("tf_value_txt").setText(Value_num);
    addEventListener(EventType::Press, "mousedown", [this](Event&) { mousedown(); });
}

void CLASS_big_woodbox_table::mousedown() {
    root_.GLB_ARRAY_SLOT_VALUE_DECK.clear();
    root_.INIT_HITTEST_VIMBLETABLE_CHECKER();
    listenOnStage(EventType::Release, "mouseup", [this](Event&) { mouseup(); });
}

void CLASS_big_woodbox_table::mouseup() {
    stopListeningOnStage(EventType::Release, "mouseup");
    root_.STOP_HITTEST_VIMBLETABLE_CHECKER();
    root_.PLAYER_ANSWER_CHECKER();
}

CLASS_mini_woodbox_deck::CLASS_mini_woodbox_deck(GAME_root& root)
    : GameElement(root, "CLASS_mini_woodbox_deck") {
    // The deck only shows the entry; presses go through to the stage.
    mouseEnabled = mouseChildren = false;
}

void CLASS_mini_woodbox_deck::onFirstShown() {
    partAs<TextField>("tf_value_txt").setText(Value_num);
}

}  // namespace vimble
