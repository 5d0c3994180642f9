// The popup that opens when the last star chance is lost: continue after a video, or stop.
#pragma once

#include "challenge/DimmedPopup.hpp"

namespace vimble {

class POPUP_out_of_stars : public DimmedPopup {
public:
    static constexpr const char* kInstanceName = "POPUP_OUT_OF_STARS";
    explicit POPUP_out_of_stars(GameRoot& root)
        : DimmedPopup(root, "POPUP_out_of_stars", Layer::OutOfStars) {}

    void Launch_Ad_Video();
    void quit();
    void kill() override { slideAwayUp(); }

protected:
    void onFirstShown() override;
};

}  // namespace vimble
