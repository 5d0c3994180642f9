// The star-chance gauge: three stars, one hidden for each chance lost.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BLOCK_STAR_CHANCE_gauge : public GameElement {
public:
    explicit BLOCK_STAR_CHANCE_gauge(GAME_root& root);

    void INIT_STAR_CHANCE();
    void UPDATE_DISPLAY_STAR_CHANCE();
};

}  // namespace vimble
