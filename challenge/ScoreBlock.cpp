// The score block's bounce (out with a bounce, back with a quartic ease) and its slide out upwards.
#include "challenge/ScoreBlock.hpp"

#include "runtime/motion/Motion.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr double kBouncedScale = 1.3;
}  // namespace

BLOCK_score_ap::BLOCK_score_ap(GAME_root& root) : GameElement(root, "BLOCK_score_ap") {}

void BLOCK_score_ap::BOUNCE() {
    Element& plate = part("BG_WHITE");
    plate.scaleX = plate.scaleY = 1;
    root_.motion().to(plate, Ms{300}, {{Prop::Scale, kBouncedScale}},
                      {.ease = Ease::BounceOut, .onComplete = [this] { BACK_BOUNCE(); }});
}

void BLOCK_score_ap::BACK_BOUNCE() {
    Element& plate = part("BG_WHITE");
    plate.scaleX = plate.scaleY = kBouncedScale;
    root_.motion().to(plate, Ms{500}, {{Prop::Scale, 1}}, {.ease = Ease::QuartOut});
}

void BLOCK_score_ap::kill() {
    root_.motion().to(*this, Ms{200}, {{Prop::Y, -height()}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void GAME_root::CONSTRUCT_BLOCK_SCORE_AP() {
    auto* score = constructNamed<BLOCK_score_ap>("BLOCK_SCORE_AP", WhenPresent::Reorder);
    if (!score) return;
    score->scaleX = score->scaleY = DEVICE_RATIO;
    score->x = (stageRef().stageWidth() - score->width()) / 2;
    score->y = zoneY("ZONING_SAFE_ZONE_NOTCH") + zoneHeight("ZONING_SAFE_ZONE_NOTCH") +
               (PHONE_NEXTGEN ? 10 * DEVICE_RATIO : 0);
}

}  // namespace vimble
