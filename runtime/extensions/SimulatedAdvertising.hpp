// A device's advertising extension as the game sees it: every call recorded, events sent later.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "runtime/extensions/AdvertisingExtension.hpp"
#include "runtime/extensions/CallLog.hpp"
#include "runtime/extensions/DeviceContext.hpp"
#include "runtime/extensions/KeyedListeners.hpp"

namespace vimble {

class SimulatedAdvertising : public AdvertisingExtension {
public:
    // How long an interactive device takes to fill a banner.
    static constexpr Ms kBannerLoadTime{1000};

    explicit SimulatedAdvertising(DeviceContext& device);

    void init(const std::string& appKey, AdUnit unit) override;
    void setConsent(bool personalised) override;
    bool isRewardedVideoAvailable() override;
    void showRewardedVideo() override;
    void loadInterstitial() override;
    void loadBanner(BannerSize size, BannerPosition position) override;
    void displayBanner() override;
    void hideBanner() override;
    void onResume() override;
    void onPause() override;
    bool addListener(AdEvent event, std::string key, AdListener fn) override;
    void removeListener(AdEvent event, const std::string& key) override;

    // Scripting, for the driver and tests. Whether the mediation has a video to show; a change is
    // also sent as RewardedVideoAvailabilityChanged once the rewarded unit is initialised.
    void setAvailable(bool available);
    // Sends one of the events a script may raise (rewarded, show failed, interstitial closed,
    // banner loaded, banner load failed), with the payload given or the usual one. Answers "" or
    // why nothing is waiting for that event.
    std::string raise(AdEvent event, std::optional<std::string> payload);
    static std::string usualPayload(AdEvent event);

    bool videoShowing() const { return videoShowing_; }
    bool bannerShown() const { return bannerLoaded_ && bannerDisplayed_; }

private:
    void send(AdEvent event, std::string payload, Ms delay = Ms{0});
    void endVideo(bool earned);
    void updateBanner();

    DeviceContext& device_;
    CallLog calls_;
    std::map<AdEvent, KeyedListeners<const std::string&>> listeners_;
    std::set<AdUnit> units_;
    bool available_ = true;
    bool videoShowing_ = false;
    std::optional<std::uint64_t> videoSheet_;  // interactive: the player on screen
    bool interstitialLoaded_ = false;
    bool bannerRequested_ = false;
    bool bannerLoaded_ = false;
    bool bannerDisplayed_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
};

}  // namespace vimble
