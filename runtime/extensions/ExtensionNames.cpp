// The names under which extension calls, units and events are recorded and scripted.
#include <array>

#include "runtime/extensions/AdvertisingExtension.hpp"
#include "runtime/extensions/BillingExtension.hpp"

namespace vimble {

const char* adUnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo:
            return "rewardedVideo";
        case AdUnit::Interstitial:
            return "interstitial";
        case AdUnit::Banner:
            return "banner";
    }
    return "?";
}

const char* adEventName(AdEvent event) {
    static constexpr std::array kNames = {
        "rewardedVideoOpened",
        "rewardedVideoClosed",
        "rewardedVideoAvailabilityChanged",
        "rewardedVideoStarted",
        "rewardedVideoEnded",
        "rewardedVideoRewarded",
        "rewardedVideoShowFailed",
        "rewardedVideoClicked",
        "interstitialReady",
        "interstitialLoadFailed",
        "interstitialOpened",
        "interstitialClosed",
        "interstitialShowSucceeded",
        "interstitialShowFailed",
        "interstitialClicked",
        "bannerLoaded",
        "bannerLoadFailed",
        "bannerClicked",
        "bannerScreenPresented",
        "bannerScreenDismissed",
        "bannerLeftApplication",
    };
    auto i = static_cast<size_t>(event);
    return i < kNames.size() ? kNames[i] : "?";
}

const char* bannerSizeName(BannerSize) {
    return "standard";
}

const char* bannerPositionName(BannerPosition position) {
    return position == BannerPosition::Top ? "top" : "bottom";
}

const char* billingTypeName(BillingType type) {
    switch (type) {
        case BillingType::Consumable:
            return "consumable";
        case BillingType::NonConsumable:
            return "non_consumable";
        case BillingType::Subscription:
            return "subscription";
    }
    return "?";
}

std::optional<BillingType> billingTypeFromName(std::string_view name) {
    for (BillingType t : {BillingType::Consumable, BillingType::NonConsumable, BillingType::Subscription})
        if (name == billingTypeName(t)) return t;
    return std::nullopt;
}

const char* billingEventName(BillingEvent event) {
    switch (event) {
        case BillingEvent::ParentalPermissionRequired:
            return "parentalPermissionRequired";
        case BillingEvent::PromotionalPurchaseSucceeded:
            return "promotionalPurchaseSucceeded";
        case BillingEvent::PromotionalPurchaseFailed:
            return "promotionalPurchaseFailed";
        case BillingEvent::ServiceDisconnected:
            return "serviceDisconnected";
    }
    return "?";
}

}  // namespace vimble
