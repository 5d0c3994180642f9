// The top bar of the main menu, which stays through challenges: its shade and the coin balance.
#pragma once

#include <string>

#include "shell/GameElement.hpp"

namespace vimble {

class BG_freebar_top_gradient : public GameElement {
public:
    static constexpr const char* kInstanceName = "BG_FREEBAR_TOP_GRADIENT";
    explicit BG_freebar_top_gradient(GameRoot& root)
        : GameElement(root, "BG_freebar_top_gradient", Layer::TopShade) {}
    // As wide as the stage, at its top edge.
    void layout() override;

protected:
    void onFirstShown() override;
};

// Never removed: it only hides its shop button during challenges.
class BLOCK_hc_sc : public GameElement {
public:
    static constexpr const char* kInstanceName = "BLOCK_HC_SC";
    explicit BLOCK_hc_sc(GameRoot& root) : GameElement(root, "BLOCK_hc_sc", Layer::Coins) {}

    void Call_shop_card_AP();
    void showCoins(const std::string& amount);
    void showShopButton(bool shown);
    // Top right, its lower edge on the line halfway down to the bottom of the top bar.
    void layout() override;
    bool anchorsOthers() const override { return true; }

protected:
    void onFirstShown() override;
};

}  // namespace vimble
