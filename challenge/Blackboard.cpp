// Building the plank wall and the blackboard with its shadow.
#include "challenge/Challenge.hpp"
#include "challenge/Pictures.hpp"

namespace vimble {

void Challenge::CONSTRUCT_BG_BOARD_n_DECK() {
    constructNamed<Bg_BOARD_n_DECK_style_1>(WhenPresent::Reorder);
}

void Challenge::CONSTRUCT_BLACK_BOARD() {
    if (!constructNamed<SPRITE_BOARD_style_v1>(WhenPresent::Reorder)) return;
    addNamed(std::make_unique<SHADOW_black_board>(*this), SHADOW_black_board::kInstanceName);
}

}  // namespace vimble
