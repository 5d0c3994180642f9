// The purchase confirmation: the pack's picture grows in place in front of the box, which slides up
// from the bottom edge; its close plays the cash machine.
#include "monetisation/PurchaseConfirmation.hpp"

#include "monetisation/Monetisation.hpp"
#include "presentation/Presentation.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/ComingScreen.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr const char* kPicture = "Sprite";
constexpr double kPictureDrop = 20;  // design pixels below the middle
constexpr Ms kPictureGrow{800};
constexpr Ms kPictureDelay{300};
constexpr Ms kBoxRise{600};
constexpr const char* kComingConfirmation = "COMING_PURCHASE_CONFIRMATION";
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
    if (ComingScreen::holds(*this)) {
        keepRaysAlone();
        return;
    }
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

void POPUP_purchased_iap::keepRaysAlone() {
    // The copy painted ahead keeps the rays alone, at rest where the box comes to rest: cut by
    // their rounded mask they are painted on the game's thread, which the delivery's frame cannot
    // afford; the panel is painted on the paint threads then, and held twice meanwhile it would
    // cost the shop's frames its 2.5 MB.
    Element& panel = box();
    panel.graphics().clear();
    for (size_t i = panel.numChildren(); i-- > 0;) {
        const std::string& part = panel.getChildAt(i)->name;
        if (part != "rays" && part != "rays_mask") panel.removeChildAt(i);
    }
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
    // In the same step, so the popup takes the copy's pictures over.
    if (!find<POPUP_purchased_iap>()) dropPreparedPurchaseConfirmation();
    constructNamed<POPUP_purchased_iap>(WhenPresent::Nothing, text, picture);
}

void Monetisation::preparePurchaseConfirmation() {
    ComingScreen& coming = shell().comingScreen(kComingConfirmation);
    if (coming.numChildren() == 0)
        coming.add<POPUP_purchased_iap>(POPUP_purchased_iap::kInstanceName, *this, "", "");
}

void Monetisation::dropPreparedPurchaseConfirmation() {
    shell().dropComingScreen(kComingConfirmation);
}

}  // namespace vimble
