// The big PLAY button of the main menu.
#pragma once

#include "runtime/motion/Motion.hpp"
#include "shell/GameElement.hpp"

namespace vimble {

class BTN_START_challenge : public GameElement {
public:
    static constexpr const char* kInstanceName = "BTN_start_challenge";
    explicit BTN_START_challenge(GameRoot& root) : GameElement(root, "BTN_START_challenge") {}

    void Call_Start_AP();
    void BOUNCE_BTN();
    void kill() override;
    // Centred, two of its heights above the bottom edge.
    void layout() override;
    const char* defaultButton() const override { return ""; }

protected:
    void onFirstShown() override;

private:
    TweenHandle rise_;
};

}  // namespace vimble
