// The star-chance gauge shows the chances left; below zero (after a continue) it stays as it is.
#include "challenge/StarGauge.hpp"

#include "shell/GAME_root.hpp"

namespace vimble {

BLOCK_STAR_CHANCE_gauge::BLOCK_STAR_CHANCE_gauge(GAME_root& root)
    : GameElement(root, "BLOCK_STAR_CHANCE_gauge") {}

void BLOCK_STAR_CHANCE_gauge::INIT_STAR_CHANCE() {
    for (const char* star : {"STAR1", "STAR2", "STAR3"}) part(star).visible = true;
}

void BLOCK_STAR_CHANCE_gauge::UPDATE_DISPLAY_STAR_CHANCE() {
    const std::int32_t left = root_.GLB_STAR_CHANCE;
    if (left < 0 || left > 3) return;
    part("STAR1").visible = left >= 1;
    part("STAR2").visible = left >= 2;
    part("STAR3").visible = left >= 3;
}

void GAME_root::CONSTRUCT_BLOCK_STAR_CHANCE_GAUGE() {
    auto* stars = constructNamed<BLOCK_STAR_CHANCE_gauge>("BLOCK_STAR_CHANCE_GAUGE", WhenPresent::Reorder);
    if (!stars) return;
    stars->scaleX = stars->scaleY = DEVICE_RATIO;
    stars->x = 10 * DEVICE_RATIO;
    Element* coins = getChildByName("BLOCK_HC_SC");
    stars->y = coins ? coins->y : 60 * DEVICE_RATIO;
}

}  // namespace vimble
