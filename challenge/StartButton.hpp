// The big PLAY button of the main menu.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BTN_START_challenge : public GameElement {
public:
    explicit BTN_START_challenge(GAME_root& root) : GameElement(root, "BTN_START_challenge") {}

    void Call_Start_AP();
    void BOUNCE_BTN();
    void kill() override;

protected:
    void onFirstShown() override;
};

}  // namespace vimble
