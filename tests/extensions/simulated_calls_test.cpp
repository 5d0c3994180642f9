// A simulated phone's extensions: calls recorded in order, answers held back to a later frame, and
// scripted mode sending nothing until told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceFixture.hpp"

namespace vimble::test {
namespace {

using nlohmann::json;

TEST_F(ScriptedDeviceTest, RecordsEveryCallInOrderWithItsArgumentsAndNoSettingValue) {
    runtime.advertising().init("a1b2c3d4", AdUnit::RewardedVideo);
    runtime.advertising().setConsent(false);
    runtime.advertising().addListener(AdEvent::RewardedVideoRewarded, "game.rewarded",
                                      [](const std::string&) {});
    runtime.advertising().isRewardedVideoAvailable();
    runtime.advertising().loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    runtime.billing().init({{{"id_iap_hc_value1"}, {}, {"id_iap_gem_value1"}, {}}});
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value5", "");
    runtime.social().init("1234567890123456");
    runtime.social().showShareLinkDialog({"best: 12", "https://store.example/vimble"});

    std::vector<json> expected = {
        json::parse(R"({"call":"ads.init","args":["<ad_app_key>","rewardedVideo"]})"),
        json::parse(R"({"call":"ads.setConsent","args":[false]})"),
        json::parse(R"({"call":"ads.addListener","args":["rewardedVideoRewarded","game.rewarded"]})"),
        json::parse(R"({"call":"ads.isRewardedVideoAvailable","args":[],"answer":true})"),
        json::parse(R"({"call":"ads.loadBanner","args":["standard","bottom"]})"),
        json::parse(R"({"call":"billing.init","args":[["id_iap_hc_value1"],[],["id_iap_gem_value1"],[]]})"),
        json::parse(R"({"call":"billing.purchase","args":["consumable","id_iap_hc_value5",""]})"),
        json::parse(R"({"call":"social.init","args":["<facebook_app_id>"]})"),
        json::parse(R"({"call":"social.showShareLinkDialog","args":["best: 12","<store_link>"]})"),
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(InteractiveDeviceTest, AnswersArriveInTheNextFramesExtensionPhaseNeverInsideTheCall) {
    std::vector<std::string> seen;
    runtime.billing().addInitListener("game.init", [&](const BillingInitResult& r) {
        seen.push_back("init " + std::to_string(r.status));
        // An answer's handler that calls again hears back a frame later, not in this delivery.
        runtime.advertising().loadInterstitial();
    });
    runtime.advertising().addListener(AdEvent::InterstitialReady, "game.ready",
                                      [&](const std::string&) { seen.push_back("ready"); });
    runtime.stage().addEventListener(EventType::EnterFrame, "test.frame",
                                     [&](Event&) { seen.push_back("frame"); });

    runtime.billing().init(gameProductIds());
    EXPECT_TRUE(seen.empty());
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"init 1", "frame"}));
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"init 1", "frame", "ready", "frame"}));
}

TEST_F(ScriptedDeviceTest, HoldsEveryAnswerUntilAScriptSendsIt) {
    int heard = 0;
    auto count = [&](const auto&) { ++heard; };
    for (AdEvent e : {AdEvent::RewardedVideoRewarded, AdEvent::RewardedVideoAvailabilityChanged,
                      AdEvent::InterstitialReady, AdEvent::BannerLoaded, AdEvent::RewardedVideoOpened})
        runtime.advertising().addListener(e, "game", count);
    runtime.billing().addInitListener("game", count);
    runtime.billing().addPurchaseListener("game", count);
    runtime.social().addShareListener("game", count);

    runtime.advertising().init("a1b2c3d4", AdUnit::RewardedVideo);
    runtime.advertising().showRewardedVideo();
    runtime.advertising().loadInterstitial();
    runtime.advertising().loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    runtime.billing().init(gameProductIds());
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
    runtime.social().init("1234567890123456");
    runtime.social().showShareLinkDialog({"text", "https://store.example/vimble"});
    backend.advance(Ms{60000});
    EXPECT_EQ(heard, 0);

    EXPECT_EQ(billing.answerInit({kBillingOk, "ready"}, std::nullopt), "");
    EXPECT_EQ(ads.raise(AdEvent::RewardedVideoRewarded, std::nullopt), "");
    EXPECT_EQ(heard, 0);  // told, but not inside the script's call either
    frames(1);
    EXPECT_EQ(heard, 2);
}

TEST_F(ScriptedDeviceTest, HandsPayloadsOverAsSentSoTheGameParsesWhatADeviceSends) {
    std::vector<std::string> payloads;
    runtime.advertising().addListener(AdEvent::RewardedVideoShowFailed, "game",
                                      [&](const std::string& p) { payloads.push_back(p); });
    runtime.advertising().init("a1b2c3d4", AdUnit::RewardedVideo);
    for (const char* sent : {"not json", "", R"({"error_code":520})"}) {
        runtime.advertising().showRewardedVideo();
        EXPECT_EQ(ads.raise(AdEvent::RewardedVideoShowFailed, std::string(sent)), "");
    }
    runtime.advertising().showRewardedVideo();
    ads.raise(AdEvent::RewardedVideoShowFailed, std::nullopt);
    frames(1);
    EXPECT_EQ(payloads, (std::vector<std::string>{"not json", "", R"({"error_code":520})",
                                                  R"({"error_code":509,"error_message":"No ads to show"})"}));
}

struct RaiseCase {
    const char* name;
    AdEvent event;
    void (*prepare)(AdvertisingExtension&);  // what the game did before; null: nothing
    const char* refusal;                     // "" when the event may be sent
};

class RaiseTest : public DeviceFixture, public ::testing::TestWithParam<RaiseCase> {
public:
    RaiseTest() : DeviceFixture(SimulationMode::Scripted) {}
};

TEST_P(RaiseTest, SendsAnEventOnlyWhenSomethingWaitsForIt) {
    const RaiseCase& c = GetParam();
    if (c.prepare) c.prepare(runtime.advertising());
    EXPECT_EQ(ads.raise(c.event, std::nullopt), c.refusal);
}

void showVideo(AdvertisingExtension& a) {
    a.init("k", AdUnit::RewardedVideo);
    a.showRewardedVideo();
}
void showVideoAndReward(AdvertisingExtension& a) {
    showVideo(a);
    a.showRewardedVideo();  // a second show while one is on screen is the same video
}

INSTANTIATE_TEST_SUITE_P(
    Events, RaiseTest,
    ::testing::Values(
        RaiseCase{"RewardedWithoutAVideo", AdEvent::RewardedVideoRewarded, nullptr,
                  "no rewarded video is showing"},
        RaiseCase{"RewardedDuringAVideo", AdEvent::RewardedVideoRewarded, showVideo, ""},
        RaiseCase{"RewardedAfterASecondShow", AdEvent::RewardedVideoRewarded, showVideoAndReward, ""},
        RaiseCase{"ShowFailedWithoutAVideo", AdEvent::RewardedVideoShowFailed, nullptr,
                  "no rewarded video is showing"},
        RaiseCase{"ClosedWithoutAnInterstitial", AdEvent::InterstitialClosed, nullptr,
                  "no interstitial is loaded"},
        RaiseCase{"ClosedAfterALoad", AdEvent::InterstitialClosed,
                  [](AdvertisingExtension& a) { a.loadInterstitial(); }, ""},
        RaiseCase{"BannerWithoutALoad", AdEvent::BannerLoaded, nullptr, "no banner was asked to load"},
        RaiseCase{"BannerFailedWithoutALoad", AdEvent::BannerLoadFailed, nullptr,
                  "no banner was asked to load"},
        RaiseCase{"BannerAfterALoad", AdEvent::BannerLoaded,
                  [](AdvertisingExtension& a) { a.loadBanner(BannerSize::Standard, BannerPosition::Bottom); },
                  ""},
        RaiseCase{"NotAScriptedEvent", AdEvent::BannerClicked, nullptr,
                  "bannerClicked is not an event a script raises"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ScriptedDeviceTest, AVideoEndsWithItsFirstOutcomeAndAnInterstitialWithItsClose) {
    showVideo(runtime.advertising());
    runtime.advertising().loadInterstitial();
    EXPECT_EQ(ads.raise(AdEvent::RewardedVideoRewarded, std::nullopt), "");
    EXPECT_EQ(ads.raise(AdEvent::RewardedVideoShowFailed, std::nullopt), "no rewarded video is showing");
    EXPECT_EQ(ads.raise(AdEvent::InterstitialClosed, std::nullopt), "");
    EXPECT_EQ(ads.raise(AdEvent::InterstitialClosed, std::nullopt), "no interstitial is loaded");
    // Banners keep loading, one event per fill.
    runtime.advertising().loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    EXPECT_EQ(ads.raise(AdEvent::BannerLoaded, std::nullopt), "");
    EXPECT_EQ(ads.raise(AdEvent::BannerLoaded, std::nullopt), "");
}

TEST_F(ScriptedDeviceTest, AvailabilityIsAnsweredAtOnceAndItsChangesAreSent) {
    std::vector<std::string> changes;
    runtime.advertising().addListener(AdEvent::RewardedVideoAvailabilityChanged, "game",
                                      [&](const std::string& p) { changes.push_back(p); });
    EXPECT_FALSE(runtime.advertising().isRewardedVideoAvailable());  // before the unit is initialised
    runtime.advertising().init("a1b2c3d4", AdUnit::RewardedVideo);
    EXPECT_TRUE(runtime.advertising().isRewardedVideoAvailable());
    ads.setAvailable(false);
    EXPECT_FALSE(runtime.advertising().isRewardedVideoAvailable());
    ads.setAvailable(false);
    frames(1);
    EXPECT_EQ(changes, (std::vector<std::string>{R"({"available":false})"}));
}

}  // namespace
}  // namespace vimble::test
