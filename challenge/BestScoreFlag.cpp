// The best-score pennant drops in from above the screen half a second after the menu opens.
#include "challenge/BestScoreFlag.hpp"

#include "runtime/display/TextField.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr Ms kDrop{800};
constexpr Ms kDropDelay{500};
constexpr Ms kExit{200};
}  // namespace

void BLOCK_best_score::onFirstShown() {
    Element& flag = part("FLAG");
    flag.scaleX = flag.scaleY = root_.DEVICE_RATIO;
    flag.x = 20 * root_.DEVICE_RATIO;
    flag.y = -flag.height();
    partAs<TextField>("FLAG/tf_score_amount_txt").setText(std::to_string(root_.GLB_BEST_SCORE_CHALLENGE));
    root_.PLAYSOUND_FX_WOOSH();
    root_.motion().to(flag, kDrop, {{Prop::Y, 0}}, {.ease = Ease::QuartOut, .delay = kDropDelay});
}

void BLOCK_best_score::kill() {
    Element& flag = part("FLAG");
    // A drop still waiting for its delay would start later and cancel this exit, leaving the
    // pennant on screen through the challenge.
    root_.motion().cancelTweensOf(flag);
    root_.motion().to(flag, kExit, {{Prop::Y, flag.height()}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void GAME_root::CONSTRUCT_BLOCK_BEST_SCORE() {
    constructNamed<BLOCK_best_score>("BLOCK_BEST_SCORE", WhenPresent::Reorder);
}

}  // namespace vimble
