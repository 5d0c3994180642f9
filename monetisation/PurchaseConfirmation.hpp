// The confirmation of a delivered coin pack: its picture pops in over a box that slides up.
#pragma once

#include <string>

#include "shell/DimmedPopup.hpp"

namespace vimble {

class POPUP_purchased_iap : public DimmedPopup {
public:
    static constexpr const char* kInstanceName = "popup_purchased_iap";
    POPUP_purchased_iap(GameRoot& root, std::string text, std::string picture);

    std::string Text_to_display;
    std::string Sprite_to_load;

    void kill_popup_settings() { shrinkAway(); }
    void kill() override { kill_popup_settings(); }
    void layout() override;
    // Once gone from the menu, what the menu opens is prepared again.
    void removeallchild() override;
    const char* defaultButton() const override { return "UI_box/Btn_purchased_Close"; }
    const char* cancelButton() const override { return "UI_box/Btn_purchased_Close"; }

protected:
    void onFirstShown() override;

private:
    void close();
    void keepRaysAlone();
};

}  // namespace vimble
