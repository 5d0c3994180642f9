// The answer deck: a wooden tray that shows the swipe's entry as small boxes in its four slots.
#pragma once

#include <string>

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

private:
    static std::string slotName(int slot);
    // Where the small boxes stand: in the slots, on the tray's floor.
    double slotY();
};

}  // namespace vimble
