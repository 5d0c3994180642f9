// The badge and the no-network message: where they lie, and the message's text and OK.
#include "services/ConnectivityNotices.hpp"

#include "runtime/display/TextField.hpp"
#include "shell/GameRoot.hpp"

namespace vimble {

namespace {
constexpr const char* kBackdrop = "bg_blackAlpha";
}  // namespace

popup_IC_notifier::popup_IC_notifier(GameRoot& root)
    : GameElement(root, "popup_IC_notifier", Layer::NetworkBadge) {
    mouseEnabled = mouseChildren = false;
}

void popup_IC_notifier::layout() {
    scaleX = scaleY = root_.DEVICE_RATIO;
    x = root_.stageRef().stageWidth() - width();
    y = height();
}

popup_msg_IC_status::popup_msg_IC_status(GameRoot& root) : GameElement(root, "popup_msg_IC_status") {
    BoundsBuilder box;
    for (size_t i = 0; i < numChildren(); ++i)
        if (const Element* child = getChildAt(i); child->name != kBackdrop) box.add(child->getBounds(this));
    box_ = box.rect();
}

void popup_msg_IC_status::layout() {
    const double ratio = root_.DEVICE_RATIO;
    const double W = root_.stageRef().stageWidth(), H = root_.stageRef().stageHeight();
    scaleX = scaleY = ratio;
    x = (W - box_.width * ratio) / 2 - box_.x * ratio;
    y = (H - box_.height * ratio) / 2 - box_.y * ratio;
    coverStage(part(kBackdrop));
}

void popup_msg_IC_status::onFirstShown() {
    part("btn_ok_popupBasic").addEventListener(EventType::Release, "autokill_msgBasic", [this](Event&) {
        autokill_msgBasic();
    });
    partAs<TextField>("txt_popupMessage")
        .setHtmlText("<P>No network available... <br>Please check your Internet Connection !</P>");
}

void popup_msg_IC_status::autokill_msgBasic() {
    part("btn_ok_popupBasic").removeEventListener(EventType::Release, "autokill_msgBasic");
    removeallchild();
}

}  // namespace vimble
