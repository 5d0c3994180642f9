// The simulated mediation: availability, the video's life, interstitials kept loaded, the banner.
#include "runtime/extensions/SimulatedAdvertising.hpp"

#include <nlohmann/json.hpp>
#include <utility>

namespace vimble {

SimulatedAdvertising::SimulatedAdvertising(DeviceContext& device)
    : device_(device), calls_(device.runtime(), "advertising", false) {
    if (device_.interactive()) device_.overlay().onBannerTap([this] { send(AdEvent::BannerClicked, "{}"); });
}

std::string SimulatedAdvertising::usualPayload(AdEvent event) {
    switch (event) {
        case AdEvent::RewardedVideoRewarded:
            return R"({"placement":"DefaultRewardedVideo","reward_name":"Reward","reward_amount":1})";
        case AdEvent::RewardedVideoShowFailed:
            return R"({"error_code":509,"error_message":"No ads to show"})";
        case AdEvent::BannerLoadFailed:
            return R"({"error_code":606,"error_message":"No fill"})";
        default:
            return "{}";
    }
}

void SimulatedAdvertising::send(AdEvent event, std::string payload, Ms delay) {
    device_.post([this, event, payload = std::move(payload)] { listeners_[event].dispatch(payload); }, delay);
}

void SimulatedAdvertising::init(const std::string& appKey, AdUnit unit) {
    calls_.note("ads.init", {appKey, adUnitName(unit)});
    bool first = units_.insert(unit).second;
    if (first && unit == AdUnit::RewardedVideo && device_.interactive())
        send(AdEvent::RewardedVideoAvailabilityChanged, nlohmann::json{{"available", available_}}.dump());
}

void SimulatedAdvertising::setConsent(bool personalised) {
    calls_.note("ads.setConsent", {personalised});
}

bool SimulatedAdvertising::isRewardedVideoAvailable() {
    bool available = available_ && units_.contains(AdUnit::RewardedVideo);
    calls_.note("ads.isRewardedVideoAvailable", {}, available);
    return available;
}

void SimulatedAdvertising::showRewardedVideo() {
    calls_.note("ads.showRewardedVideo");
    if (videoShowing_) return;  // the one on screen goes on
    if (!device_.interactive()) {
        videoShowing_ = true;  // until a script says how it ended
        return;
    }
    if (!available_ || !units_.contains(AdUnit::RewardedVideo)) {
        send(AdEvent::RewardedVideoShowFailed, usualPayload(AdEvent::RewardedVideoShowFailed));
        return;
    }
    videoShowing_ = true;
    videoSheet_ = device_.overlay().open(
        {.kind = SheetKind::RewardedVideo,
         .title = "Watch the video to the end to earn your reward",
         .duration = SystemOverlay::kVideoLength,
         .onDone = [this](SheetChoice choice) { endVideo(choice == SheetChoice::Confirm); }});
    send(AdEvent::RewardedVideoOpened, "{}");
    send(AdEvent::RewardedVideoStarted, "{}");
}

void SimulatedAdvertising::endVideo(bool earned) {
    videoShowing_ = false;
    videoSheet_.reset();
    if (earned) {
        send(AdEvent::RewardedVideoEnded, "{}");
        send(AdEvent::RewardedVideoRewarded, usualPayload(AdEvent::RewardedVideoRewarded));
    }
    send(AdEvent::RewardedVideoClosed, "{}");
}

void SimulatedAdvertising::loadInterstitial() {
    calls_.note("ads.loadInterstitial");
    interstitialLoaded_ = true;
    if (device_.interactive()) send(AdEvent::InterstitialReady, "{}");
}

void SimulatedAdvertising::loadBanner(BannerSize size, BannerPosition position) {
    calls_.note("ads.loadBanner", {bannerSizeName(size), bannerPositionName(position)});
    bannerRequested_ = true;
    bannerPosition_ = position;
    if (!device_.interactive()) return;
    device_.post(
        [this] {
            bannerLoaded_ = true;
            updateBanner();
            listeners_[AdEvent::BannerLoaded].dispatch("{}");
        },
        kBannerLoadTime);
}

void SimulatedAdvertising::displayBanner() {
    calls_.note("ads.displayBanner");
    bannerDisplayed_ = true;
    updateBanner();
}

void SimulatedAdvertising::hideBanner() {
    calls_.note("ads.hideBanner");
    bannerDisplayed_ = false;
    updateBanner();
}

void SimulatedAdvertising::updateBanner() {
    if (!device_.interactive()) return;
    if (bannerShown()) {
        device_.overlay().showBanner(bannerPosition_);
    } else {
        device_.overlay().hideBanner();
    }
}

void SimulatedAdvertising::onResume() {
    calls_.note("ads.onResume");
    if (device_.interactive()) device_.overlay().setPaused(false);
}

void SimulatedAdvertising::onPause() {
    calls_.note("ads.onPause");
    if (device_.interactive()) device_.overlay().setPaused(true);
}

bool SimulatedAdvertising::addListener(AdEvent event, std::string key, AdListener fn) {
    calls_.note("ads.addListener", {adEventName(event), key});
    return listeners_[event].add(std::move(key), std::move(fn));
}

void SimulatedAdvertising::removeListener(AdEvent event, const std::string& key) {
    calls_.note("ads.removeListener", {adEventName(event), key});
    listeners_[event].remove(key);
}

void SimulatedAdvertising::setAvailable(bool available) {
    if (available == available_) return;
    available_ = available;
    if (units_.contains(AdUnit::RewardedVideo))
        send(AdEvent::RewardedVideoAvailabilityChanged, nlohmann::json{{"available", available}}.dump());
}

std::string SimulatedAdvertising::raise(AdEvent event, std::optional<std::string> payload) {
    std::string text = payload.value_or(usualPayload(event));
    switch (event) {
        case AdEvent::RewardedVideoRewarded:
        case AdEvent::RewardedVideoShowFailed:
            if (!videoShowing_) return "no rewarded video is showing";
            videoShowing_ = false;
            // A script may end the video while the player still sees it.
            if (videoSheet_) device_.overlay().dismiss(*std::exchange(videoSheet_, std::nullopt));
            break;
        case AdEvent::InterstitialClosed:
            if (!interstitialLoaded_) return "no interstitial is loaded";
            interstitialLoaded_ = false;  // the game loads the next one
            break;
        case AdEvent::BannerLoaded:
            if (!bannerRequested_) return "no banner was asked to load";
            device_.post([this, text] {
                bannerLoaded_ = true;
                updateBanner();
                listeners_[AdEvent::BannerLoaded].dispatch(text);
            });
            return "";
        case AdEvent::BannerLoadFailed:
            if (!bannerRequested_) return "no banner was asked to load";
            break;
        default:
            return std::string(adEventName(event)) + " is not an event a script raises";
    }
    send(event, std::move(text));
    return "";
}

}  // namespace vimble
