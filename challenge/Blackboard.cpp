// The two pictures of the challenge screen without logic of their own: the plank wall and the blackboard.
#include "shell/GAME_root.hpp"
#include "shell/GameElement.hpp"

namespace vimble {

void GAME_root::CONSTRUCT_BG_BOARD_n_DECK() {
    auto* wall =
        constructNamed<GameElement>("BG_BOARD_n_DECK", WhenPresent::Reorder, "Bg_BOARD_n_DECK_style_1");
    if (!wall) return;
    wall->scaleX = wall->scaleY = DEVICE_RATIO;
}

void GAME_root::CONSTRUCT_BLACK_BOARD() {
    auto* board = constructNamed<GameElement>("BLACK_BOARD", WhenPresent::Reorder, "SPRITE_BOARD_style_v1");
    if (!board) return;
    board->scaleX = board->scaleY = DEVICE_RATIO;
    board->x = (stageRef().stageWidth() - board->width()) / 2;
    board->y = zoneY("ZONING_BOARD") + (zoneHeight("ZONING_BOARD") - board->height()) / 2;

    // Its shadow's origin is the middle of the board's lower edge.
    auto shadow = std::make_unique<GameElement>(*this, "SHADOW_black_board");
    shadow->name = "SHADOW_BLACKBOARD";
    shadow->scaleX = shadow->scaleY = DEVICE_RATIO;
    shadow->x = board->x + board->width() / 2;
    shadow->y = board->y + board->height();
    addChild(std::move(shadow));
}

}  // namespace vimble
