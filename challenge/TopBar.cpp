// The top bar: the shade slides down from above the screen; the coin block shows the balance.
#include "challenge/TopBar.hpp"

#include "challenge/Challenge.hpp"
#include "data/Data.hpp"
#include "monetisation/Monetisation.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr Ms kSlideDown{500};
}  // namespace

void BG_freebar_top_gradient::layout() {
    scaleX = scaleY = root_.DEVICE_RATIO;
    setWidth(root_.stageRef().stageWidth());
}

void BG_freebar_top_gradient::onFirstShown() {
    y = -height();
    root_.motion().to(*this, kSlideDown, {{Prop::Y, 0}}, {.ease = Ease::QuartOut});
}

void BLOCK_hc_sc::layout() {
    Shell& shell = root_.shell();
    const double ratio = root_.DEVICE_RATIO;
    scaleX = scaleY = ratio;
    x = root_.stageRef().stageWidth() - width() - 10 * ratio;
    y = shell.zoneBottom(Shell::Zone::TopBar) / 2 - height();
}

void BLOCK_hc_sc::onFirstShown() {
    part("BTN_iap").addEventListener(EventType::Click, "Call_shop_card_AP",
                                     [this](Event&) { Call_shop_card_AP(); });
    root_.challenge().REFRESH_DISPLAY_HARD_SOFT_CURRENCY();
}

void BLOCK_hc_sc::Call_shop_card_AP() {
    root_.monetisation().CONSTRUCT_POPUP_IAP();
}

void BLOCK_hc_sc::showCoins(const std::string& amount) {
    partAs<TextField>("coin_amount_txt").setText(amount);
}

void BLOCK_hc_sc::showShopButton(bool shown) {
    part("BTN_iap").visible = shown;
}

void Challenge::CONSTRUCT_BG_FREEBAR_TOP_GRADIENT() {
    constructNamed<BG_freebar_top_gradient>(WhenPresent::Reorder);
}

void Challenge::CONSTRUCT_BLOCK_HC_SC() {
    data().listenToCoins(BLOCK_hc_sc::kInstanceName, [this] { REFRESH_DISPLAY_HARD_SOFT_CURRENCY(); });
    constructNamed<BLOCK_hc_sc>(WhenPresent::Reorder);
}

void Challenge::REFRESH_DISPLAY_HARD_SOFT_CURRENCY() {
    if (auto* coins = find<BLOCK_hc_sc>())
        coins->showCoins(Shell::Number_formatter(data().GLB_HARD_CURRENCY, 0, 1));
}

}  // namespace vimble
