// Where the challenge screen's pictures lie: each from the stage, the zone guides and the element it
// belongs to.
#include "challenge/Pictures.hpp"

#include "challenge/WoodBoxes.hpp"
#include "shell/Shell.hpp"

namespace vimble {

void Bg_BOARD_n_DECK_style_1::layout() {
    scaleX = scaleY = root_.DEVICE_RATIO;
}

void SPRITE_BOARD_style_v1::layout() {
    Shell& shell = root_.shell();
    scaleX = scaleY = root_.DEVICE_RATIO;
    x = (root_.stageRef().stageWidth() - width()) / 2;
    y = shell.zoneY(Shell::Zone::Board) + (shell.zoneHeight(Shell::Zone::Board) - height()) / 2;
}

void SHADOW_black_board::layout() {
    scaleX = scaleY = root_.DEVICE_RATIO;
    // Beside it on the root, or in the coming screen that copies both.
    Element* holder = parent() ? parent() : &root_;
    if (auto* board = dynamic_cast<SPRITE_BOARD_style_v1*>(
            holder->getChildByName(SPRITE_BOARD_style_v1::kInstanceName))) {
        x = board->x + board->width() / 2;
        y = board->y + board->height();
    }
}

void SPRITE_vimble_table_style_1::layout() {
    scaleX = scaleY = root_.DEVICE_RATIO;
    x = root_.stageRef().stageWidth() / 2.0;
    y = root_.shell().zoneY(Shell::Zone::Table);
}

SHADOW_big_woodbox::SHADOW_big_woodbox(GameRoot& root, int index)
    : GameElement(root, "SHADOW_big_woodbox"), index_(index) {
    mouseEnabled = mouseChildren = false;
}

void SHADOW_big_woodbox::layout() {
    scaleX = scaleY = root_.DEVICE_RATIO;
    // Beside its box on the root, or in the copies of the coming question's boxes.
    Element* holder = parent() ? parent() : &root_;
    if (auto* box = dynamic_cast<CLASS_big_woodbox_table*>(
            holder->getChildByName(CLASS_big_woodbox_table::instanceName(index_)))) {
        rotation = box->rotation;
        x = box->x;
        y = box->y + box->height() / 2;
    }
}

}  // namespace vimble
