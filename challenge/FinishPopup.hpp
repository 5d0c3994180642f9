// The end of a challenge: score, level, a ribbon for a new best, and share, again or back to the menu.
#pragma once

#include <string>

#include "challenge/DimmedPopup.hpp"

namespace vimble {

class POPUP_challenge_finish : public DimmedPopup {
public:
    explicit POPUP_challenge_finish(GAME_root& root) : DimmedPopup(root, "POPUP_challenge_finish") {}

    void CHECK_NEW_BEST_SCORE();
    void call_Facebook();
    void call_new_challenge();
    void goback_main_menu();
    void kill() override { shrinkAway(); }

protected:
    void onFirstShown() override;

private:
    void bounce(const std::string& buttonPath);
};

}  // namespace vimble
