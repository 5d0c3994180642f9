// The simulated phone's own screens in interactive mode: the rewarded video's countdown, the store
// and share sheets, the banner strip, and pointer input reaching them before the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceFixture.hpp"

namespace vimble::test {
namespace {

class VideoTest : public InteractiveDeviceTest {
public:
    VideoTest() {
        for (AdEvent e :
             {AdEvent::RewardedVideoOpened, AdEvent::RewardedVideoStarted, AdEvent::RewardedVideoEnded,
              AdEvent::RewardedVideoRewarded, AdEvent::RewardedVideoClosed})
            runtime.advertising().addListener(
                e, "game", [this, e](const std::string&) { events.push_back(adEventName(e)); });
        runtime.advertising().init("a1b2c3d4", AdUnit::RewardedVideo);
        runtime.advertising().showRewardedVideo();
    }
    std::vector<std::string> events;
};

TEST_F(VideoTest, ClosingEarlyGrantsNothing) {
    backend.advance(Ms{4000});
    ASSERT_NE(overlay().sheet(), nullptr);
    EXPECT_EQ(overlay().secondsLeft(), 1);
    pressButton("Close");
    EXPECT_EQ(overlay().sheet(), nullptr);
    backend.advance(Ms{10000});
    EXPECT_EQ(events, (std::vector<std::string>{"rewardedVideoOpened", "rewardedVideoStarted",
                                                "rewardedVideoClosed"}));
    EXPECT_FALSE(ads.videoShowing());
}

TEST_F(VideoTest, WatchingTheCountdownOutGrantsOnceOnTheVirtualClock) {
    backend.advance(Ms{4950});
    EXPECT_EQ(events.size(), 2u);
    backend.advance(Ms{100});
    EXPECT_EQ(overlay().sheet(), nullptr);
    backend.advance(Ms{5000});
    EXPECT_EQ(events,
              (std::vector<std::string>{"rewardedVideoOpened", "rewardedVideoStarted", "rewardedVideoEnded",
                                        "rewardedVideoRewarded", "rewardedVideoClosed"}));
}

TEST_F(VideoTest, TheCountdownHoldsWhileTheAppIsAway) {
    backend.advance(Ms{2000});
    runtime.advertising().onPause();
    backend.advance(Ms{30000});
    runtime.advertising().onResume();
    EXPECT_EQ(overlay().secondsLeft(), 3);
    backend.advance(Ms{3100});
    EXPECT_EQ(events.back(), "rewardedVideoClosed");
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewardedVideoRewarded"), 1);
}

TEST_F(InteractiveDeviceTest, AVideoWithNoneAvailableFailsToShow) {
    std::vector<std::string> failures;
    runtime.advertising().addListener(AdEvent::RewardedVideoShowFailed, "game",
                                      [&](const std::string& p) { failures.push_back(p); });
    runtime.advertising().showRewardedVideo();  // the unit was never initialised
    frames(1);
    EXPECT_EQ(overlay().sheet(), nullptr);
    EXPECT_EQ(failures, std::vector<std::string>{R"({"error_code":509,"error_message":"No ads to show"})"});
}

class StoreSheetTest : public InteractiveDeviceTest {
public:
    StoreSheetTest() {
        runtime.billing().addPurchaseListener("game",
                                              [this](const PurchaseResult& r) { payments.push_back(r); });
        runtime.billing().init(gameProductIds());
        frames(1);
    }
    std::vector<PurchaseResult> payments;
};

TEST_F(StoreSheetTest, ShowsTheProductAndItsPriceAndBuyBuysIt) {
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value5", "");
    ASSERT_NE(overlay().sheet(), nullptr);
    EXPECT_EQ(overlay().sheet()->title, "1300 Coins");
    EXPECT_EQ(overlay().sheet()->detail, "19,99 EUR");
    pressButton("Buy");
    EXPECT_EQ(overlay().sheet(), nullptr);
    EXPECT_TRUE(payments.empty());  // the answer comes in the frame after the press
    frames(1);
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].status, kBillingOk);
    ASSERT_TRUE(payments[0].purchase);
    EXPECT_EQ(payments[0].purchase->productId, "id_iap_hc_value5");
    EXPECT_FALSE(payments[0].purchase->token.empty());
    EXPECT_FALSE(payments[0].alreadyConsumed);
}

TEST_F(StoreSheetTest, CancelBuysNothingAndTheNextPaymentWaitsItsTurn) {
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value2", "");
    pressButton("Cancel");
    ASSERT_NE(overlay().sheet(), nullptr);
    EXPECT_EQ(overlay().sheet()->title, "90 Coins");
    pressButton("Buy");
    frames(1);
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0].status, kBillingCancelled);
    EXPECT_FALSE(payments[0].purchase);
    EXPECT_EQ(payments[1].purchase->productId, "id_iap_hc_value2");
}

TEST_F(StoreSheetTest, AScriptsAnswerTakesTheSheetAwaySoThePaymentIsAnsweredOnce) {
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value2", "");
    EXPECT_EQ(billing.answerPayment({kBillingFailed, std::nullopt, "scripted"}), "");
    ASSERT_NE(overlay().sheet(), nullptr);
    EXPECT_EQ(overlay().sheet()->title, "90 Coins");  // the next payment's sheet
    pressButton("Buy");
    EXPECT_EQ(billing.answerPayment({kBillingOk}), "no payment is in progress");
    frames(1);
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0].message, "scripted");
    EXPECT_EQ(payments[1].purchase->productId, "id_iap_hc_value2");
}

TEST_F(VideoTest, AScriptedRewardEndsTheVideoOnScreenWithoutASecondGrant) {
    EXPECT_EQ(ads.raise(AdEvent::RewardedVideoRewarded, std::nullopt), "");
    EXPECT_EQ(overlay().sheet(), nullptr);
    backend.advance(Ms{10000});
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewardedVideoRewarded"), 1);
}

TEST_F(StoreSheetTest, AProductTheStoreDoesNotSellFailsWithoutASheet) {
    runtime.billing().purchase(BillingType::Consumable, "no_more_ads", "");
    EXPECT_EQ(overlay().sheet(), nullptr);
    frames(1);
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].status, kBillingFailed);
    EXPECT_EQ(payments[0].message, "the store does not sell no_more_ads");
}

TEST_F(InteractiveDeviceTest, TheShareSheetSharesOrCancels) {
    std::vector<ShareResult> results;
    runtime.social().addShareListener("game", [&](const ShareResult& r) { results.push_back(r); });
    runtime.social().init("1234567890123456");
    runtime.social().showShareLinkDialog({"my best: 45", "https://store.example/vimble"});
    ASSERT_NE(overlay().sheet(), nullptr);
    EXPECT_EQ(overlay().sheet()->detail, "my best: 45");
    pressButton("Share");
    runtime.social().showShareLinkDialog({"my best: 45", "https://store.example/vimble"});
    pressButton("Cancel");
    frames(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].cancelled);
    EXPECT_FALSE(results[0].error);
    EXPECT_TRUE(results[1].cancelled);
}

// A game element covering the whole stage that counts what reaches it.
class OverlayInputTest : public InteractiveDeviceTest {
public:
    OverlayInputTest() {
        auto cover = std::make_unique<Element>();
        cover->graphics().beginFill(0x336699);
        cover->graphics().drawRect(0, 0, 360, 780);
        cover->graphics().endFill();
        for (EventType t : {EventType::Press, EventType::Move, EventType::Release})
            cover->addEventListener(t, "test", [this, t](Event&) { ++game[static_cast<int>(t)]; });
        runtime.stage().addChild(std::move(cover));
    }
    int presses() const { return game[static_cast<int>(EventType::Press)]; }
    int releases() const { return game[static_cast<int>(EventType::Release)]; }
    int game[8] = {};
};

TEST_F(OverlayInputTest, ASheetTakesEveryPressBeforeTheGame) {
    runtime.social().init("1234567890123456");
    runtime.social().showShareLinkDialog({"text", "link"});
    for (Point p : {Point{180, 100}, Point{180, 700}, Point{5, 5}}) {
        runtime.pointerNow(PointerAction::Press, p);
        runtime.pointerNow(PointerAction::Move, p);
        runtime.pointerNow(PointerAction::Release, p);
    }
    EXPECT_EQ(presses() + releases() + game[static_cast<int>(EventType::Move)], 0);
    pressButton("Cancel");
    runtime.pointerNow(PointerAction::Press, {180, 100});
    EXPECT_EQ(presses(), 1);
}

TEST_F(OverlayInputTest, ASheetTakesTheKeysAndEscapeIsItsCancel) {
    int keys = 0;
    std::vector<ShareResult> results;
    runtime.stage().addEventListener(EventType::KeyDown, "test", [&](Event&) { ++keys; });
    runtime.social().addShareListener("game", [&](const ShareResult& r) { results.push_back(r); });
    runtime.social().init("1234567890123456");
    runtime.social().showShareLinkDialog({"text", "link"});
    runtime.queueKey(Key::Enter);
    runtime.queueKey(Key::Escape);
    frames(2);
    EXPECT_EQ(keys, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].cancelled);
    runtime.keyNow(Key::Escape);
    EXPECT_EQ(keys, 1);
}

TEST_F(OverlayInputTest, APressTheGameTookEndsInTheGameEvenUnderANewSheet) {
    runtime.billing().init(gameProductIds());
    frames(1);
    runtime.pointerNow(PointerAction::Press, {180, 700});
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
    runtime.pointerNow(PointerAction::Release, {180, 700});
    EXPECT_EQ(releases(), 1);
    EXPECT_NE(overlay().sheet(), nullptr);  // a release never presses a button it did not press
}

TEST_F(OverlayInputTest, TheBannerTakesOnlyPressesOnItsStrip) {
    int clicks = 0;
    runtime.advertising().addListener(AdEvent::BannerClicked, "game", [&](const std::string&) { ++clicks; });
    runtime.advertising().loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    runtime.advertising().displayBanner();
    backend.advance(SimulatedAdvertising::kBannerLoadTime);
    ASSERT_TRUE(overlay().banner());
    const Rect strip = *overlay().banner();
    EXPECT_EQ(strip.bottom(), 780);
    runtime.pointerNow(PointerAction::Press, {180, strip.y + 10});
    runtime.pointerNow(PointerAction::Release, {180, strip.y + 10});
    runtime.pointerNow(PointerAction::Press, {180, strip.y - 10});
    runtime.pointerNow(PointerAction::Release, {180, strip.y - 10});
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses(), 1);
    runtime.advertising().hideBanner();
    EXPECT_FALSE(overlay().banner());
}

struct StageCase {
    const char* name;
    int width, height;
};

class SheetLayoutTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(SheetLayoutTest, ButtonsLieInsideTheCardAndTheCardOnTheStage) {
    const StageCase& s = GetParam();
    const Rect stage{0, 0, double(s.width), double(s.height)};
    auto inside = [](Rect outer, Rect inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() + 1e-9 &&
               inner.bottom() <= outer.bottom() + 1e-9;
    };
    for (SheetKind kind : {SheetKind::RewardedVideo, SheetKind::Store, SheetKind::Share}) {
        const SheetLayout l = layoutSheet(kind, s.width, s.height);
        EXPECT_TRUE(inside(stage, l.panel));
        for (const SheetButton& b : l.buttons) {
            EXPECT_TRUE(inside(l.panel, b.area)) << b.label;
            EXPECT_GE(b.area.height, 40 * l.unit) << b.label;  // big enough for a finger
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, SheetLayoutTest,
                         ::testing::Values(StageCase{"Phone", 360, 780}, StageCase{"FullHd", 1080, 1920},
                                           StageCase{"Landscape", 1920, 1080}, StageCase{"Tiny", 120, 200}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace vimble::test
