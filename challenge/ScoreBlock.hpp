// The score block: the challenge score on a white plate that bounces on every good answer.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BLOCK_score_ap : public GameElement {
public:
    explicit BLOCK_score_ap(GAME_root& root);

    void BOUNCE();
    void BACK_BOUNCE();
    void kill() override;
};

}  // namespace vimble
