// The star-chance gauge: three stars, one hidden for each chance lost.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BLOCK_STAR_CHANCE_gauge : public GameElement {
public:
    static constexpr const char* kInstanceName = "BLOCK_STAR_CHANCE_GAUGE";
    explicit BLOCK_STAR_CHANCE_gauge(GameRoot& root);

    void INIT_STAR_CHANCE();
    void UPDATE_DISPLAY_STAR_CHANCE();
    // Top left, level with the coin block.
    void layout() override;
};

}  // namespace vimble
