// The best-score pennant drops in from above the screen half a second after the menu opens.
#include "challenge/BestScoreFlag.hpp"

#include "challenge/Challenge.hpp"
#include "data/Data.hpp"
#include "presentation/Presentation.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {

namespace {
constexpr Ms kDrop{800};
constexpr Ms kDropDelay{500};
constexpr Ms kExit{200};
}  // namespace

void BLOCK_best_score::layout() {
    Element& flag = part("FLAG");
    flag.scaleX = flag.scaleY = root_.DEVICE_RATIO;
    flag.x = 20 * root_.DEVICE_RATIO;
    // A drop still waiting or on its way ends at the top edge, its resting place.
    if (!root_.motion().isTweening(flag)) return;
    root_.motion().cancelTweensOf(flag);
    flag.y = 0;
}

void BLOCK_best_score::onFirstShown() {
    Element& flag = part("FLAG");
    flag.y = -flag.height();
    partAs<TextField>("FLAG/tf_score_amount_txt")
        .setText(std::to_string(root_.data().GLB_BEST_SCORE_CHALLENGE));
    root_.presentation().PLAYSOUND_FX_WOOSH();
    root_.motion().to(flag, kDrop, {{Prop::Y, 0}}, {.ease = Ease::QuartOut, .delay = kDropDelay});
}

void BLOCK_best_score::kill() {
    beginExit();
    Element& flag = part("FLAG");
    // A drop still waiting for its delay would start later and cancel this exit, leaving the
    // pennant on screen through the challenge.
    root_.motion().cancelTweensOf(flag);
    root_.motion().to(flag, kExit, {{Prop::Y, flag.height()}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void Challenge::CONSTRUCT_BLOCK_BEST_SCORE() {
    constructNamed<BLOCK_best_score>(WhenPresent::Reorder);
}

}  // namespace vimble
