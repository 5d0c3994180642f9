// The top bar of the main menu, which stays through challenges: its shade and the coin balance.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BG_freebar_top_gradient : public GameElement {
public:
    explicit BG_freebar_top_gradient(GAME_root& root) : GameElement(root, "BG_freebar_top_gradient") {}

protected:
    void onFirstShown() override;
};

// Never removed: it only hides its shop button during challenges.
class BLOCK_hc_sc : public GameElement {
public:
    explicit BLOCK_hc_sc(GAME_root& root) : GameElement(root, "BLOCK_hc_sc") {}

    void Call_shop_card_AP();

protected:
    void onFirstShown() override;
};

}  // namespace vimble
