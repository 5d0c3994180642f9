// The score block: the challenge score on a white plate that bounces on every good answer.
#pragma once

#include <cstdint>

#include "shell/GameElement.hpp"

namespace vimble {

class BLOCK_score_ap : public GameElement {
public:
    static constexpr const char* kInstanceName = "BLOCK_SCORE_AP";
    explicit BLOCK_score_ap(GameRoot& root);

    void showScore(std::int32_t score);
    void BOUNCE();
    void BACK_BOUNCE();
    void kill() override;
    // Centred, just below the notch band (a little lower on tall screens).
    void layout() override;

private:
    // Its width on the stage with the plate unbounced.
    double restingWidth();
};

}  // namespace vimble
