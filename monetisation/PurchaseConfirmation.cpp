// The purchase confirmation: the pack's picture grows in place in front of the box, which slides up
// from the bottom edge; its close plays the cash machine.
#include "monetisation/PurchaseConfirmation.hpp"

#include "monetisation/Monetisation.hpp"
#include "presentation/Presentation.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr const char* kPicture = "Sprite";
constexpr double kPictureDrop = 20;  // design pixels below the middle
constexpr Ms kPictureGrow{800};
constexpr Ms kPictureDelay{300};
constexpr Ms kBoxRise{600};
}  // namespace

POPUP_purchased_iap::POPUP_purchased_iap(GameRoot& root, std::string text, std::string picture)
    : DimmedPopup(root, "POPUP_purchased_iap"),
      Text_to_display(std::move(text)),
      Sprite_to_load(std::move(picture)) {}

void POPUP_purchased_iap::layout() {
    DimmedPopup::layout();
    if (Element* picture = getChildByName(kPicture)) {
        picture->x = 0;
        picture->y = kPictureDrop;
    }
}

void POPUP_purchased_iap::onFirstShown() {
    onClick("UI_box/Btn_purchased_Close", [this] { close(); });
    partAs<TextField>("UI_box/coin_amount_txt").setText(Text_to_display);

    // A picture the art does not have is left out; the box still confirms the coins.
    if (root_.runtime().art().has(Sprite_to_load)) {
        auto picture = root_.runtime().art().build(Sprite_to_load);
        picture->name = kPicture;
        picture->mouseEnabled = picture->mouseChildren = false;
        picture->scaleX = picture->scaleY = 0;
        Element& placed = addChild(std::move(picture));
        layout();
        root_.motion().to(placed, kPictureGrow, {{Prop::Scale, 1.1}},
                          {.ease = Ease::BounceOut, .delay = kPictureDelay});
    } else {
        root_.runtime().reportProblem("purchase confirmation: no picture \"" + Sprite_to_load +
                                      "\" in the art");
    }

    box().y = stageBottom();
    root_.motion().to(box(), kBoxRise, {{Prop::Y, 0}}, {.ease = Ease::QuartOut});
}

void POPUP_purchased_iap::close() {
    root_.presentation().PLAY_SOUND_CASH_MACHINE();
    kill_popup_settings();
}

void POPUP_purchased_iap::removeallchild() {
    DimmedPopup::removeallchild();
    root_.shell().prepareComingScreens();
}

void Monetisation::Construct_Popup_IAP_purchased_notif(const std::string& text, const std::string& picture) {
    presentation().PlaySound_iap_purchased();
    constructNamed<POPUP_purchased_iap>(WhenPresent::Nothing, text, picture);
}

}  // namespace vimble
