// The popup that opens when the last star chance is lost: continue after a video, or stop.
#pragma once

#include "shell/DimmedPopup.hpp"

namespace vimble {

class POPUP_out_of_stars : public DimmedPopup {
public:
    static constexpr const char* kInstanceName = "POPUP_OUT_OF_STARS";
    explicit POPUP_out_of_stars(GameRoot& root)
        : DimmedPopup(root, "POPUP_out_of_stars", Layer::OutOfStars) {}

    void Launch_Ad_Video();
    void quit();
    // Slides away, and the loading circle painted for "continue" goes.
    void kill() override;
    // Closes the shop first, should one be open.
    void removeallchild() override;
    const char* defaultButton() const override { return "UI_box/btn_continue"; }
    const char* cancelButton() const override { return "UI_box/btn_quit"; }

protected:
    void onFirstShown() override;
};

}  // namespace vimble
