// The end of a challenge: score, level, a ribbon for a new best, and share, again or back to the menu.
#pragma once

#include <string>

#include "shell/DimmedPopup.hpp"

namespace vimble {

class POPUP_challenge_finish : public DimmedPopup {
public:
    static constexpr const char* kInstanceName = "POPUP_CHALLENGE_FINISH";
    explicit POPUP_challenge_finish(GameRoot& root) : DimmedPopup(root, "POPUP_challenge_finish") {}

    void CHECK_NEW_BEST_SCORE();
    void call_Facebook();
    void call_new_challenge();
    void goback_main_menu();
    void kill() override { shrinkAway(); }
    // Gone from the menu: the shop is prepared, now that the popup's pictures are let go.
    void removeallchild() override;
    const char* defaultButton() const override { return "UI_box/btn_reload"; }
    const char* cancelButton() const override { return "UI_box/btn_quit"; }
    // The ribbon hangs from the top edge of the stage, in the middle.
    void layout() override;

protected:
    void onFirstShown() override;

private:
    void showResults();
    void bounce(const std::string& buttonPath);
    Element& ribbon() { return part("FLAG_BEST_SCORE"); }
    bool ribbonDropping_ = false;
};

}  // namespace vimble
