// The score block's bounce (out with a bounce, back with a quartic ease) and its slide out upwards.
#include "challenge/ScoreBlock.hpp"

#include <string>

#include "challenge/Challenge.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr double kBouncedScale = 1.3;
}  // namespace

BLOCK_score_ap::BLOCK_score_ap(GameRoot& root) : GameElement(root, "BLOCK_score_ap", Layer::Score) {}

void BLOCK_score_ap::layout() {
    const double ratio = root_.DEVICE_RATIO;
    scaleX = scaleY = ratio;
    x = (root_.stageRef().stageWidth() - restingWidth()) / 2;
    y = root_.shell().zoneBottom(Shell::Zone::Notch) + (root_.PHONE_NEXTGEN ? 10 * ratio : 0);
}

double BLOCK_score_ap::restingWidth() {
    // Measured with the plate at rest: a layout pass during a bounce must not move the block.
    Element& plate = part("BG_WHITE");
    const double bouncedX = plate.scaleX, bouncedY = plate.scaleY;
    plate.scaleX = plate.scaleY = 1;
    const double w = width();
    plate.scaleX = bouncedX;
    plate.scaleY = bouncedY;
    return w;
}

void BLOCK_score_ap::showScore(std::int32_t score) {
    partAs<TextField>("tf_score_amount_txt").setText(std::to_string(score));
}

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
    beginExit();
    root_.motion().to(*this, Ms{200}, {{Prop::Y, -height()}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void Challenge::CONSTRUCT_BLOCK_SCORE_AP() {
    constructNamed<BLOCK_score_ap>(WhenPresent::Reorder);
}

}  // namespace vimble
