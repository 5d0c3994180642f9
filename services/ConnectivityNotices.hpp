// The connectivity notices: the badge at the top right while the internet is missing, and the
// no-network message with its OK.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

// Passive: presses go through to what lies under it.
class popup_IC_notifier : public GameElement {
public:
    static constexpr const char* kInstanceName = "popup_IC_btn_notifier";
    explicit popup_IC_notifier(GameRoot& root);
    void kill_popup_up_IC_notifier() { removeallchild(); }
    void kill() override { kill_popup_up_IC_notifier(); }
    // Flush with the right edge, one badge height below the top.
    void layout() override;
};

class popup_msg_IC_status : public GameElement {
public:
    static constexpr const char* kInstanceName = "popup_msg_IC_infostatus";
    explicit popup_msg_IC_status(GameRoot& root);
    void autokill_msgBasic();
    void kill() override { autokill_msgBasic(); }
    // Centred by the size of its box; the backdrop covers the whole stage behind it.
    void layout() override;
    bool isPopup() const override { return true; }
    const char* defaultButton() const override { return "btn_ok_popupBasic"; }
    const char* cancelButton() const override { return "btn_ok_popupBasic"; }

protected:
    void onFirstShown() override;

private:
    // The box without the backdrop, which is stretched over the stage, in the message's own units.
    Rect box_;
};

}  // namespace vimble
