// The advertising-mediation extension as the game calls it: rewarded videos, interstitials and a
// banner, the player's consent, pause and resume, and events per ad unit.
#pragma once

#include <functional>
#include <string>

namespace vimble {

enum class AdUnit { RewardedVideo, Interstitial, Banner };

// Every event carries a text payload, JSON as a device's extension sends it:
//   RewardedVideoRewarded {"placement":"DefaultRewardedVideo","reward_name":"Reward","reward_amount":1}
//   RewardedVideoShowFailed          {"error_code":509,"error_message":"No ads to show"}
//   RewardedVideoAvailabilityChanged {"available":true}
//   BannerLoadFailed                 {"error_code":606,"error_message":"No fill"}
//   every other event                {}
// A payload is whatever the device sent: a listener must expect it malformed or empty.
enum class AdEvent {
    RewardedVideoOpened,
    RewardedVideoClosed,
    RewardedVideoAvailabilityChanged,
    RewardedVideoStarted,
    RewardedVideoEnded,
    RewardedVideoRewarded,
    RewardedVideoShowFailed,
    RewardedVideoClicked,
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialOpened,
    InterstitialClosed,
    InterstitialShowSucceeded,
    InterstitialShowFailed,
    InterstitialClicked,
    BannerLoaded,
    BannerLoadFailed,
    BannerClicked,
    BannerScreenPresented,
    BannerScreenDismissed,
    BannerLeftApplication,
};

enum class BannerSize { Standard };  // 320 x 50 density-independent pixels
enum class BannerPosition { Top, Bottom };

// Names as the extension's calls are recorded: "rewardedVideo", "rewardedVideoRewarded", "standard"...
const char* adUnitName(AdUnit unit);
const char* adEventName(AdEvent event);
const char* bannerSizeName(BannerSize size);
const char* bannerPositionName(BannerPosition position);

using AdListener = std::function<void(const std::string& payload)>;

// Answers and events never arrive inside the call that caused them: they come later, on the game
// thread, in the extension phase of a frame.
class AdvertisingExtension {
public:
    virtual ~AdvertisingExtension() = default;

    // Makes one ad unit usable; the app key is the same for every unit.
    virtual void init(const std::string& appKey, AdUnit unit) = 0;
    virtual void setConsent(bool personalised) = 0;
    // Answered at once.
    virtual bool isRewardedVideoAvailable() = 0;
    // RewardedVideoRewarded comes once the player has earned the reward.
    virtual void showRewardedVideo() = 0;
    // InterstitialClosed comes after a shown interstitial closes.
    virtual void loadInterstitial() = 0;
    // BannerLoaded comes each time a banner has loaded.
    virtual void loadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void onResume() = 0;
    virtual void onPause() = 0;

    virtual bool addListener(AdEvent event, std::string key, AdListener fn) = 0;
    virtual void removeListener(AdEvent event, const std::string& key) = 0;
};

}  // namespace vimble
