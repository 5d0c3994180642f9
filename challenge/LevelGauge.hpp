// The level gauge: the player level and the experience bar that fills towards the next level.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BLOCK_FREEBAR_level : public GameElement {
public:
    explicit BLOCK_FREEBAR_level(GAME_root& root);

    void UPDATE_GAUGE_POSING();

protected:
    void onFirstShown() override;
};

}  // namespace vimble
