// The top bar: the shade slides down from above the screen; the coin block shows the balance.
#include "challenge/TopBar.hpp"

#include "runtime/display/TextField.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr Ms kSlideDown{500};
}  // namespace

void BG_freebar_top_gradient::onFirstShown() {
    y = -height();
    root_.motion().to(*this, kSlideDown, {{Prop::Y, 0}}, {.ease = Ease::QuartOut});
}

void BLOCK_hc_sc::onFirstShown() {
    part("BTN_iap").addEventListener(EventType::Click, "Call_shop_card_AP",
                                     [this](Event&) { Call_shop_card_AP(); });
    root_.REFRESH_DISPLAY_HARD_SOFT_CURRENCY();
}

// The shop opens here once it exists.
void BLOCK_hc_sc::Call_shop_card_AP() {}

void GAME_root::CONSTRUCT_BG_FREEBAR_TOP_GRADIENT() {
    auto* shade = constructNamed<BG_freebar_top_gradient>("BG_FREEBAR_TOP_GRADIENT", WhenPresent::Reorder);
    if (!shade) return;
    shade->scaleX = shade->scaleY = DEVICE_RATIO;
    shade->setWidth(stageRef().stageWidth());
}

void GAME_root::CONSTRUCT_BLOCK_HC_SC() {
    auto* coins = constructNamed<BLOCK_hc_sc>("BLOCK_HC_SC", WhenPresent::Reorder);
    if (!coins) return;
    coins->scaleX = coins->scaleY = DEVICE_RATIO;
    coins->x = stageRef().stageWidth() - coins->width() - 10 * DEVICE_RATIO;
    coins->y =
        (zoneY("ZONING_HUD_AP_FREEBAR") + zoneHeight("ZONING_HUD_AP_FREEBAR")) / 2 - coins->height() / 2;
}

void GAME_root::REFRESH_DISPLAY_HARD_SOFT_CURRENCY() {
    if (auto* amount = dynamic_cast<TextField*>(findByPath("BLOCK_HC_SC/coin_amount_txt")))
        amount->setText(Number_formatter(GLB_HARD_CURRENCY, 0, 1));
}

}  // namespace vimble
