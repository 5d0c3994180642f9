// The star-chance gauge shows the chances left; below zero (after a continue) it stays as it is.
#include "challenge/StarGauge.hpp"

#include "challenge/Challenge.hpp"
#include "challenge/TopBar.hpp"

namespace vimble {

BLOCK_STAR_CHANCE_gauge::BLOCK_STAR_CHANCE_gauge(GameRoot& root)
    : GameElement(root, "BLOCK_STAR_CHANCE_gauge", Layer::StarGauge) {}

void BLOCK_STAR_CHANCE_gauge::layout() {
    const double ratio = root_.DEVICE_RATIO;
    scaleX = scaleY = ratio;
    x = 10 * ratio;
    const Element* coins = root_.find<BLOCK_hc_sc>();
    y = coins ? coins->y : 60 * ratio;
}

void BLOCK_STAR_CHANCE_gauge::INIT_STAR_CHANCE() {
    for (const char* star : {"STAR1", "STAR2", "STAR3"}) part(star).visible = true;
}

void BLOCK_STAR_CHANCE_gauge::UPDATE_DISPLAY_STAR_CHANCE() {
    const std::int32_t left = root_.challenge().GLB_STAR_CHANCE;
    if (left < 0 || left > 3) return;
    part("STAR1").visible = left >= 1;
    part("STAR2").visible = left >= 2;
    part("STAR3").visible = left >= 3;
}

void Challenge::CONSTRUCT_BLOCK_STAR_CHANCE_GAUGE() {
    constructNamed<BLOCK_STAR_CHANCE_gauge>(WhenPresent::Reorder);
}

}  // namespace vimble
