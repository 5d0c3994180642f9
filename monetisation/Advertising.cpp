// Advertising: the extension's initialisation with the player's consent, the rewarded video and what
// its reward does, interstitials kept loaded, the banner and its clock, pause and resume.
#include "data/Data.hpp"
#include "monetisation/LoadingCircle.hpp"
#include "monetisation/Monetisation.hpp"
#include "shell/ComingScreen.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {

constexpr const char* kListenerKey = "GAME_root.advertising";
constexpr std::int32_t kTicksBetweenShows = 20;
constexpr Ms kClockTick{1000};
constexpr const char* kComingLoadingCircle = "COMING_LOADING_CIRCLE";
constexpr const char* kLoadingCircleArt = "icon_rotate_loading";  // the copy's name, after its art

// Reads the top-level "error_code" of a payload as it is written there: a number is kept as its text,
// as a code past 64 bits would otherwise come back wrong or rounded.
class ErrorCodeReader : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<std::string> code;
    bool null() override { return take(std::nullopt); }
    bool boolean(bool) override { return take(std::nullopt); }
    bool number_integer(number_integer_t v) override { return take(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return take(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& written) override { return take(written); }
    bool string(string_t& v) override { return take(v); }
    bool binary(binary_t&) override { return take(std::nullopt); }
    bool start_object(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        atCode_ = depth_ == 1 && k == "error_code";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
    bool isObject() const { return topIsObject_; }

private:
    bool take(std::optional<std::string> value) {
        // A later "error_code" replaces an earlier one, as it does in a parsed object.
        if (depth_ == 1 && atCode_) code = std::move(value);
        atCode_ = false;
        return true;
    }
    bool open(bool object) {
        if (depth_ == 0) topIsObject_ = object;
        if (depth_ == 1 && atCode_) code.reset();
        atCode_ = false;
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
    bool atCode_ = false;
    bool topIsObject_ = false;
};

// The error code of a show-failed payload as text, or nothing when the payload does not carry one.
std::optional<std::string> errorCodeOf(const std::string& payload) {
    ErrorCodeReader reader;
    if (!nlohmann::json::sax_parse(payload, &reader) || !reader.isObject()) return std::nullopt;
    return reader.code;
}

}  // namespace

void Monetisation::INIT_AD_SDK() {
    if (GLB_INIT_AD_SDK_STATUS) return;
    GLB_INIT_AD_SDK_STATUS = true;
    if (shell().isWin()) return;
    AdvertisingExtension& ads = runtime().advertising();
    const std::string& key = runtime().settings().adAppKey;
    if (shell().isAND() || shell().isIOS())
        for (AdUnit unit : {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner}) ads.init(key, unit);
    ads.setConsent(data().GLB_PERSONALIZED_ADS);

    auto ignore = [](const std::string&) {};
    for (AdEvent e : {AdEvent::RewardedVideoOpened, AdEvent::RewardedVideoClosed,
                      AdEvent::RewardedVideoAvailabilityChanged, AdEvent::RewardedVideoStarted,
                      AdEvent::RewardedVideoEnded})
        ads.addListener(e, kListenerKey, ignore);
    ads.addListener(AdEvent::RewardedVideoRewarded, kListenerKey,
                    [this](const std::string&) { onRewardedVideoRewarded(); });
    ads.addListener(AdEvent::RewardedVideoShowFailed, kListenerKey,
                    [this](const std::string& payload) { onRewardedVideoShowFailed(payload); });
    ads.addListener(AdEvent::RewardedVideoClicked, kListenerKey, ignore);
    for (AdEvent e :
         {AdEvent::InterstitialReady, AdEvent::InterstitialLoadFailed, AdEvent::InterstitialOpened})
        ads.addListener(e, kListenerKey, ignore);
    ads.addListener(AdEvent::InterstitialClosed, kListenerKey,
                    [this](const std::string&) { onInterstitialClosed(); });
    for (AdEvent e :
         {AdEvent::InterstitialShowSucceeded, AdEvent::InterstitialShowFailed, AdEvent::InterstitialClicked})
        ads.addListener(e, kListenerKey, ignore);
    ads.loadInterstitial();

    ads.addListener(AdEvent::BannerLoaded, kListenerKey, [this](const std::string&) { onBannerLoaded(); });
    for (AdEvent e : {AdEvent::BannerLoadFailed, AdEvent::BannerClicked, AdEvent::BannerScreenPresented,
                      AdEvent::BannerScreenDismissed, AdEvent::BannerLeftApplication})
        ads.addListener(e, kListenerKey, ignore);
    ads.loadBanner(BannerSize::Standard, BannerPosition::Bottom);
}

void Monetisation::CALL_AD_NOW() {
    CONSTRUCT_LOADING_CIRCLE_ANIM(20, "ad break..");
    if (shell().isWin()) return;
    AdvertisingExtension& ads = runtime().advertising();
    if (ads.isRewardedVideoAvailable())
        ads.showRewardedVideo();
    else
        shell().Tracing_trigger("No ad available");
}

void Monetisation::callAdFor(const std::string& adUnit, std::function<void()> whenRewarded) {
    GLB_Ad_unit = adUnit;
    adReward_ = {adUnit, std::move(whenRewarded)};
    CALL_AD_NOW();
}

void Monetisation::onRewardedVideoRewarded() {
    data().countRewardedVideo();
    data().SO_SAVE_STATS();
    if (adReward_.then && GLB_Ad_unit == adReward_.adUnit) adReward_.then();
}

void Monetisation::onRewardedVideoShowFailed(const std::string& payload) {
    // A payload that is not JSON or has no code still tells the player something plain.
    shell().Tracing_trigger(errorCodeOf(payload).value_or("The video could not be shown"));
}

void Monetisation::onInterstitialClosed() {
    data().countInterstitial();
    runtime().advertising().loadInterstitial();
}

void Monetisation::onBannerLoaded() {
    GLB_BANNER_LOADED = true;
    SHOW_AD_BANNER_NOW();
    HIDE_AD_BANNER_NOW();
}

void Monetisation::SHOW_AD_BANNER_NOW() {
    if (!shell().isWin() && GLB_BANNER_LOADED) runtime().advertising().displayBanner();
}

void Monetisation::HIDE_AD_BANNER_NOW() {
    if (!shell().isWin() && GLB_BANNER_LOADED) runtime().advertising().hideBanner();
}

void Monetisation::LAUNCH_ROUTINES_CLOCK() {
    if (ROUTINE_BANNER_LOAD > 0) {
        --ROUTINE_BANNER_LOAD;
    } else {
        SHOW_AD_BANNER_NOW();
        ROUTINE_BANNER_LOAD = kTicksBetweenShows;
    }
    motion().delayedCall(kClockTick, "LAUNCH_ROUTINES_CLOCK", [this] { LAUNCH_ROUTINES_CLOCK(); });
}

void Monetisation::STOP_ROUTINES_CLOCK() {
    motion().cancelCalls("LAUNCH_ROUTINES_CLOCK");
}

void Monetisation::onResume_AD_SDK() {
    if (!shell().isWin()) runtime().advertising().onResume();
}

void Monetisation::onPause_AD_SDK() {
    if (!shell().isWin()) runtime().advertising().onPause();
}

void Monetisation::CONSTRUCT_LOADING_CIRCLE_ANIM(std::int32_t seconds, const std::string& message) {
    // The copy goes in the step the circle is built, which takes its pictures over.
    dropPreparedLoadingCircle();
    constructNamed<POPUP_circle_loader_screen>(WhenPresent::Nothing, seconds, message);
}

void Monetisation::prepareLoadingCircle() {
    ComingScreen& coming = shell().comingScreen(kComingLoadingCircle);
    if (coming.numChildren() == 0) coming.add<LoadingCircleAhead>(kLoadingCircleArt, *this);
}

void Monetisation::dropPreparedLoadingCircle() {
    shell().dropComingScreen(kComingLoadingCircle);
}

}  // namespace vimble
