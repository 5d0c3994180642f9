// The level gauge: the player level and the experience bar that fills towards the next level.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BLOCK_FREEBAR_level : public GameElement {
public:
    static constexpr const char* kInstanceName = "BLOCK_FREEBAR_LEVEL";
    explicit BLOCK_FREEBAR_level(GameRoot& root);

    void UPDATE_GAUGE_POSING();
    // Top right, under the coin block.
    void layout() override;

protected:
    void onFirstShown() override;

private:
    double designWidth_ = 0;
};

}  // namespace vimble
