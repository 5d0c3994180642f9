// Monetisation's face: advertising and purchases.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "monetisation/MonetisationRecord.hpp"
#include "shell/GameRoot.hpp"

namespace vimble {

class Monetisation : public virtual GameRoot, public MonetisationRecord {
public:
    // --- advertising (monetisation/Advertising.cpp); every call into the extension is kept from the
    // desktop build by the platform test.
    void INIT_AD_SDK();
    void CALL_AD_NOW();
    // Asks for a rewarded video for a reason (the ad unit); its payout runs `whenRewarded`, as long
    // as that reason is the one the video was asked for.
    void callAdFor(const std::string& adUnit, std::function<void()> whenRewarded);
    void SHOW_AD_BANNER_NOW();
    void HIDE_AD_BANNER_NOW();
    // What a granted rewarded video does, by the reason it was asked for.
    void onRewardedVideoRewarded();
    void onRewardedVideoShowFailed(const std::string& payload);
    void onInterstitialClosed();
    void onBannerLoaded();
    void CONSTRUCT_LOADING_CIRCLE_ANIM(std::int32_t seconds, const std::string& message);
    // While the out-of-stars popup waits for "continue": the loading circle as a coming screen, so
    // asking for the video draws its line of text alone; dropped when it shows or the popup goes.
    void prepareLoadingCircle();
    void dropPreparedLoadingCircle();
    // One tick of the banner clock, which schedules the next.
    void LAUNCH_ROUTINES_CLOCK();
    // Cancels the clock's pending tick, so it stands still while the app is in the background.
    void STOP_ROUTINES_CLOCK();
    void onResume_AD_SDK();
    void onPause_AD_SDK();

    // --- the catalogue (monetisation/Catalogue.cpp)
    // The product table, freshly built at each call: the six coin packs and the no-ads item.
    static nlohmann::json INIT_DATAS_IAP();
    void INIT_GLB_ARRAY_IAP_DICTIONNARY();
    // The index of the first catalogue record of that product, or -1 (an empty catalogue too).
    std::int32_t Find_matching_IAP_ID(const std::string& productId) const;
    static std::string CURRENCY_SYMBOL(const std::string& currencyCode);
    // The purchase dictionary store's handle, opened by the catalogue.
    LocalStore* SO_IAP_DICTIONNARY = nullptr;

    // --- purchases (monetisation/Purchases.cpp)
    void INIT_INAPP_PAYMENT();
    void onInitResult(std::int32_t status, const std::string& message);
    // Asks billing to take a payment for the product; its answer comes later.
    void IAP_SYSTEM_PURCHASE_SOMETHING(const std::string& productId, bool consumable);
    void onPurchaseResult(const PurchaseResult& result);
    void onForceConsumeResult(bool success);
    // `answer` is the store's, when a payment brought the product: its purchase is consumed once
    // the goods are on disk. A save that fails delivers nothing and consumes nothing.
    void ONPURCHASE_APPROVED_DELIVER_GOODS(const std::string& productId, const PurchaseResult& answer = {});

    // --- the shop and the confirmation (monetisation/ShopPopup.cpp, PurchaseConfirmation.cpp)
    void CONSTRUCT_POPUP_IAP();
    void KILL_POPUP_IAP();
    // On the main menu: the shop as a coming screen, a second later, so opening it draws almost
    // nothing; dropped when the shop opens or a challenge starts.
    void prepareShop();
    void dropPreparedShop();
    void Construct_Popup_IAP_purchased_notif(const std::string& text, const std::string& picture);
    // While the store's sheet asks the player to pay: the confirmation's rays as a coming screen,
    // so the delivery's frame does not paint them on the game's thread; dropped as the
    // confirmation is built, or with the shop.
    void preparePurchaseConfirmation();
    void dropPreparedPurchaseConfirmation();

private:
    // What the payout of a rewarded video does, kept with the reason it was asked for.
    struct AdReward {
        std::string adUnit;
        std::function<void()> then;
    };
    AdReward adReward_;
};

}  // namespace vimble
