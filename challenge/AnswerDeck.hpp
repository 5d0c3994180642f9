// The answer deck: a wooden tray that shows the swipe's entry as small boxes in its four slots.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BLOCK_deck : public GameElement {
public:
    static constexpr const char* kInstanceName = "BLOCK_DECK";
    explicit BLOCK_deck(GameRoot& root);

    // Redraws the small boxes from the entry.
    void CREATE_SPRITE_WOOD_BOX();
    void REMOVER_ALL_WOOD_BOXES();
    void kill() override;
    void layout() override;
};

}  // namespace vimble
