// The level gauge: the bar, seen through its mask, slides right as experience grows.
#include "challenge/LevelGauge.hpp"

#include <string>

#include "challenge/Challenge.hpp"
#include "challenge/TopBar.hpp"
#include "data/Data.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {

BLOCK_FREEBAR_level::BLOCK_FREEBAR_level(GameRoot& root)
    : GameElement(root, "BLOCK_FREEBAR_level", Layer::Level) {
    part("yellow_gauge").setMask(&part("mask_gauge"));
    // Measured while the bar stands full inside its mask: the bar slides and its bounds with it, so
    // the gauge is placed by the width it is drawn with, which never changes.
    designWidth_ = width();
}

void BLOCK_FREEBAR_level::layout() {
    const double ratio = root_.DEVICE_RATIO;
    scaleX = scaleY = ratio;
    x = root_.stageRef().stageWidth() - 10 * ratio - designWidth_ * ratio;
    const Element* coins = root_.find<BLOCK_hc_sc>();
    y = coins ? coins->y + coins->height() : 60 * ratio;
}

void BLOCK_FREEBAR_level::onFirstShown() {
    UPDATE_GAUGE_POSING();
}

void BLOCK_FREEBAR_level::UPDATE_GAUGE_POSING() {
    partAs<TextField>("tf_level_amount_txt").setText(std::to_string(root_.data().GLB_GENERAL_LEVEL_PLAYER));
    // The bar's origin is its right end: at the mask's left edge it is empty, at its right edge full.
    Element& bar = part("yellow_gauge");
    const Element& maskPart = part("mask_gauge");
    const Rect mask = maskPart.getBounds(maskPart.parent());
    const std::int32_t xp = root_.data().GLB_XP_AMOUNT, max = root_.challenge().GLB_XP_MAX_REACH;
    bar.x = xp >= max ? mask.x + mask.width : mask.x + xp * mask.width / max;
}

void Challenge::CONSTRUCT_BLOCK_FREEBAR_LEVEL() {
    constructNamed<BLOCK_FREEBAR_level>(WhenPresent::Reorder);
}

}  // namespace vimble
