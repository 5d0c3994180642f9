// Advertising, billing, the shop and the purchase confirmation, played on a simulated phone whose
// extensions answer only when the test says so; and the desktop build, which never calls them.
#include <gtest/gtest.h>

#include "PlayerMoves.hpp"
#include "challenge/OutOfStarsPopup.hpp"
#include "monetisation/ShopPopup.hpp"
#include "runtime/extensions/SimulatedAdvertising.hpp"
#include "runtime/extensions/SimulatedBilling.hpp"
#include "runtime/extensions/SimulatedDevice.hpp"
#include "tests/storage/StorageTestSupport.hpp"

namespace vimble {
namespace {

using namespace testing;

SimulatedDevice& device(GameHarness& g) {
    return *g.runtime().extensions().simulated();
}

// The times (ms since launch) of the extension calls of that name.
std::vector<std::int64_t> callsOf(const std::vector<nlohmann::json>& events, const std::string& call) {
    std::vector<std::int64_t> at;
    for (const auto& e : events)
        if (e["type"] == "extension" && e["call"] == call) at.push_back(e["at"]);
    return at;
}

std::unique_ptr<GameHarness> phone(int width = 360, int height = 780) {
    auto game =
        std::make_unique<GameHarness>(GameOptions{.width = width, .height = height, .platform = "AND-test"});
    passTermsScreen(*game);
    return game;
}

TEST(Banner, ShowsFiveSecondsAfterStartThenEveryTwentyOneOnlyOnceLoaded) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "a banner loaded early" : "no banner");
        GameHarness game({.platform = "AND-test"});
        game.advance(kBootDone);  // the clock's first tick is at 600 ms
        if (loaded) {
            ASSERT_EQ(device(game).simulatedAdvertising().raise(AdEvent::BannerLoaded, std::nullopt), "");
        }
        game.advance(50000);
        const auto events = game.backend().platform().takeEvents();
        const auto shows = callsOf(events, "ads.displayBanner");
        if (!loaded) {
            EXPECT_TRUE(shows.empty());
            continue;
        }
        // A banner that loads shows and hides at once, then the clock's shows follow.
        ASSERT_EQ(shows.size(), 4u);
        EXPECT_EQ(callsOf(events, "ads.hideBanner").size(), 1u);
        EXPECT_NEAR(shows[1], 600 + 5000, 17);
        EXPECT_NEAR(shows[2], 600 + 26000, 17);
        EXPECT_NEAR(shows[3], 600 + 47000, 17);
    }
}

TEST(Banner, ASecondLoadHidesItUntilTheNextShowTick) {
    GameHarness game({.platform = "AND-test"});
    game.advance(kBootDone);
    auto& ads = device(game).simulatedAdvertising();
    ASSERT_EQ(ads.raise(AdEvent::BannerLoaded, std::nullopt), "");
    game.advance(6000);
    EXPECT_TRUE(ads.bannerShown());
    ASSERT_EQ(ads.raise(AdEvent::BannerLoaded, std::nullopt), "");
    game.advance(100);
    EXPECT_FALSE(ads.bannerShown());
    game.advance(21000);
    EXPECT_TRUE(ads.bannerShown());
}

TEST(Banner, TheClockStandsStillInTheBackgroundAndGoesOnAfter) {
    auto game = phone();
    GAME_root& root = game->root();
    game->runtime().notifyApp(AppNotice::Deactivate);
    const std::int32_t counter = root.ROUTINE_BANNER_LOAD;
    game->advance(10000);
    EXPECT_EQ(root.ROUTINE_BANNER_LOAD, counter);
    game->runtime().notifyApp(AppNotice::Activate);  // one tick at once
    EXPECT_EQ(root.ROUTINE_BANNER_LOAD, counter > 0 ? counter - 1 : 20);
}

std::unique_ptr<GameHarness> outOfStarsOnline() {
    auto game = phone();
    game->root().I_C = true;
    startChallenge(*game);
    loseAllStars(*game);
    return game;
}

TEST(RewardedVideo, AContinueClosesThePopupAndRestoresNothing) {
    auto game = outOfStarsOnline();
    GAME_root& root = game->root();
    auto& ads = device(*game).simulatedAdvertising();
    ads.setAvailable(true);
    game->tap("POPUP_OUT_OF_STARS/UI_box/btn_continue");
    game->backend().step();
    EXPECT_EQ(root.GLB_Ad_unit, "CONTINUE_CHALLENGE");
    ASSERT_NE(game->find("popup_circle_loader_screen"), nullptr) << "the loading overlay";
    ASSERT_TRUE(ads.videoShowing());
    const std::string question = *root.GLB_EQUATION_TO_SHOW;
    ASSERT_EQ(ads.raise(AdEvent::RewardedVideoRewarded, std::nullopt), "");
    game->advance(kPanelsSettled);
    EXPECT_EQ(game->find("POPUP_OUT_OF_STARS"), nullptr);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 0) << "nothing is restored";
    EXPECT_EQ(*root.GLB_EQUATION_TO_SHOW, question) << "the question stays";
    EXPECT_EQ(root.GLB_TOTAL_ADS_REWARDED, 1);
    auto stored = StoreDatabase::readOnly(game->dataDir());
    EXPECT_EQ(stored->store("SO_STATS").getInt("SO_TOTAL_ADS_REWARDED"), 1) << "saved at once";
    // The overlay leaves by its own clock, 20 s after it came.
    game->advance(20000);
    EXPECT_EQ(game->find("popup_circle_loader_screen"), nullptr);

    // A second reward with the popup already gone only counts.
    root.GLB_Ad_unit = "CONTINUE_CHALLENGE";
    root.CALL_AD_NOW();
    ASSERT_EQ(ads.raise(AdEvent::RewardedVideoRewarded, std::nullopt), "");
    game->backend().step();
    EXPECT_EQ(root.GLB_TOTAL_ADS_REWARDED, 2);
}

TEST(RewardedVideo, NoAdAvailableAndTwoRequestsInARow) {
    auto game = outOfStarsOnline();
    GAME_root& root = game->root();
    device(*game).simulatedAdvertising().setAvailable(false);
    game->backend().platform().takeEvents();
    root.GLB_Ad_unit = "CONTINUE_CHALLENGE";
    root.CALL_AD_NOW();
    root.CALL_AD_NOW();
    game->backend().step();
    EXPECT_EQ(countOf(game->childNames(), "popup_circle_loader_screen"), 1) << "one overlay, not restarted";
    const auto events = game->backend().platform().takeEvents();
    EXPECT_EQ(callsOf(events, "ads.isRewardedVideoAvailable").size(), 2u) << "asked again";
    EXPECT_TRUE(callsOf(events, "ads.showRewardedVideo").empty());
    EXPECT_NE(game->find("POPUP_OUT_OF_STARS"), nullptr);
}

TEST(RewardedVideo, AShowFailureTellsItsCodeOrSaysItPlainly) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"error_code":509,"error_message":"No ads to show"})", "509"},
        {"not json at all", "The video could not be shown"},
        {R"({"error_message":"no code"})", "The video could not be shown"},
        // Shown as the payload wrote it, however long.
        {R"({"error_code":18446744073709551615})", "18446744073709551615"},
        {R"({"error_code":123456789012345678901234567890})", "123456789012345678901234567890"},
        {R"({"error_code":-9223372036854775808})", "-9223372036854775808"},
        {R"({"error_code":"E-42","detail":{"error_code":7}})", "E-42"},
        {R"({"error_code":1.5e3})", "1.5e3"},
    };
    for (const auto& [payload, shown] : cases) {
        auto game = outOfStarsOnline();
        auto& ads = device(*game).simulatedAdvertising();
        ads.setAvailable(true);
        game->root().CALL_AD_NOW();
        ASSERT_EQ(ads.raise(AdEvent::RewardedVideoShowFailed, std::string(payload)), "");
        game->backend().step();
        EXPECT_EQ(textOf(*game, "Tracing_module/tracing"), shown) << payload;
    }
}

// The shop opened from the menu's coin block; prices as the store set them, if it answered.
void openShop(GameHarness& game) {
    game.tap("BLOCK_HC_SC/BTN_iap");
    game.advance(kPanelsSettled);
}

// The store has answered with its prices, and the shop is open.
void openShopWithPrices(GameHarness& game) {
    ASSERT_EQ(device(game).simulatedBilling().answerInit({kBillingOk, ""}, std::nullopt), "");
    game.backend().step();
    openShop(game);
}

TEST(Shop, PricesBeforeAndAfterTheStoreAnswers) {
    const struct {
        std::optional<std::string> currency;
        const char* firstPrice;
    } cases[] = {{std::nullopt, "€ buy"}, {"EUR", "€ 0,99"}, {"SEK", "kr "}, {"XYZ", "  "}};
    for (const auto& c : cases) {
        auto game = phone();
        if (c.currency) {
            ASSERT_EQ(
                device(*game).simulatedBilling().answerInit({kBillingOk, ""}, std::nullopt, *c.currency), "");
        }
        game->backend().step();
        openShop(*game);
        const std::string price = textOf(*game, "POPUP_IAP/draggerY_2/btn_iap_price0/price_txt");
        EXPECT_EQ(price.rfind(c.firstPrice, 0), 0u) << c.currency.value_or("no answer") << ": " << price;
        EXPECT_EQ(game->find("POPUP_IAP/draggerY_2/btn_iap_price6"), nullptr)
            << "the seventh record has no cell";
        EXPECT_NE(game->find("POPUP_IAP/draggerY_2/btn_iap_price5"), nullptr);
    }
}

TEST(Shop, BuyingAPackAddsItsCoinsSavesThemAndConfirms) {
    auto game = phone();
    GAME_root& root = game->root();
    auto& billing = device(*game).simulatedBilling();
    openShopWithPrices(*game);
    const std::int32_t before = root.GLB_HARD_CURRENCY;
    game->tap("POPUP_IAP/draggerY_2/btn_iap_price4");
    game->backend().step();
    ASSERT_EQ(billing.paymentsInProgress(), 1u);
    ASSERT_EQ(billing.answerPayment(
                  {kBillingOk, PurchaseRecord{"id_iap_hc_value5", "t1", BillingType::Consumable}, "", false}),
              "");
    game->backend().step();
    EXPECT_EQ(root.GLB_HARD_CURRENCY, before + 1300);
    EXPECT_EQ(game->find("POPUP_IAP"), nullptr) << "the shop closes";
    ASSERT_NE(game->find("popup_purchased_iap"), nullptr);
    EXPECT_EQ(textOf(*game, "popup_purchased_iap/UI_box/coin_amount_txt"), "1300");
    EXPECT_EQ(game->find("popup_purchased_iap/Sprite")->className, "SPRITE_coin_IAP5");
    EXPECT_EQ(textOf(*game, "BLOCK_HC_SC/coin_amount_txt"), Shell::Number_formatter(before + 1300, 0, 1));
    auto stored = StoreDatabase::readOnly(game->dataDir());
    EXPECT_EQ(stored->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), before + 1300) << "on disk already";

    // A second delivery while the confirmation is up adds its coins and keeps the first confirmation.
    root.onPurchaseResult(
        {kBillingOk, PurchaseRecord{"id_iap_hc_value1", "t2", BillingType::Consumable}, "", true});
    game->backend().step();
    EXPECT_EQ(root.GLB_HARD_CURRENCY, before + 1340);
    EXPECT_EQ(countOf(game->childNames(), "popup_purchased_iap"), 1);
    EXPECT_EQ(textOf(*game, "popup_purchased_iap/UI_box/coin_amount_txt"), "1300");
    game->advance(kPanelsSettled);  // the box has slid up
    game->tap("popup_purchased_iap/UI_box/Btn_purchased_Close");
    game->advance(kPanelsSettled);
    EXPECT_EQ(game->find("popup_purchased_iap"), nullptr);
}

TEST(Shop, ACancelledPaymentChangesNothingAndAnUnknownProductIsOnlyConsumed) {
    auto game = phone();
    GAME_root& root = game->root();
    auto& billing = device(*game).simulatedBilling();
    openShopWithPrices(*game);
    const std::int32_t before = root.GLB_HARD_CURRENCY;
    game->tap("POPUP_IAP/draggerY_2/btn_iap_price0");
    game->backend().step();
    ASSERT_EQ(billing.answerPayment({kBillingCancelled, std::nullopt, "cancelled", false}), "");
    game->backend().step();
    EXPECT_EQ(root.GLB_HARD_CURRENCY, before);
    EXPECT_NE(game->find("POPUP_IAP"), nullptr) << "the shop stays";

    game->backend().platform().takeEvents();
    root.onPurchaseResult(
        {kBillingOk, PurchaseRecord{"id_iap_gem_value1", "t9", BillingType::Consumable}, "", false});
    game->backend().step();
    EXPECT_EQ(root.GLB_HARD_CURRENCY, before);
    EXPECT_EQ(game->find("popup_purchased_iap"), nullptr);
    EXPECT_EQ(callsOf(game->backend().platform().takeEvents(), "billing.consume").size(), 1u);
}

// One save folder and one store, played by one game after another: each "start" is a new process.
struct PlayerAndStore {
    test::TempFolder folder;
    std::filesystem::path saves = folder.path() / "saves";
    std::filesystem::path ledger = folder.path() / "store-ledger.json";

    std::unique_ptr<GameHarness> start() {
        auto game = std::make_unique<GameHarness>(GameOptions{
            .width = 360, .height = 780, .platform = "AND-test", .dataDir = saves, .storeLedger = ledger});
        game->advance(kBootDone);
        return game;
    }
    std::int32_t coinsOnDisk() {
        return StoreDatabase::readOnly(saves)
            ->store("FREEBAR_VALUES")
            .getInt("SO_HARD_CURRENCY")
            .value_or(-1);
    }
    std::vector<std::string> tokensOnDisk() {
        return StoreDatabase::readOnly(saves)->store("IAP_DELIVERED").keys();
    }
};

// A player past the first run, whose payment for the 1300-coin pack the store has taken; the game
// has not heard of it yet.
std::unique_ptr<GameHarness> paidForAPack(PlayerAndStore& player, std::int32_t& coinsBefore) {
    auto game = player.start();
    passTermsScreen(*game);
    openShopWithPrices(*game);
    coinsBefore = game->root().GLB_HARD_CURRENCY;
    game->tap("POPUP_IAP/draggerY_2/btn_iap_price4");
    game->backend().step();
    EXPECT_EQ(device(*game).simulatedBilling().answerPayment(
                  {kBillingOk, PurchaseRecord{"id_iap_hc_value5", "t1", BillingType::Consumable}, "", false}),
              "");
    game->backend().platform().takeEvents();
    return game;
}

// The next start: billing answers, and the store hands back what it was not told to consume.
std::unique_ptr<GameHarness> startAgainWithBilling(PlayerAndStore& player) {
    auto game = player.start();
    game->backend().platform().takeEvents();
    EXPECT_EQ(device(*game).simulatedBilling().answerInit({kBillingOk, ""}, std::nullopt), "");
    for (int frame = 0; frame < 4; ++frame) game->backend().step();
    return game;
}

TEST(Purchase, ASaveThatFailsConsumesNothingConfirmsNothingAndTheNextStartDeliversIt) {
    PlayerAndStore player;
    std::int32_t before = 0;
    {
        auto game = paidForAPack(player, before);
        {
            test::FileGrowthBlocked diskFull;
            game->backend().step();
        }
        EXPECT_EQ(game->root().GLB_HARD_CURRENCY, before);
        EXPECT_EQ(textOf(*game, "Tracing_module/tracing"),
                  "The purchase could not be saved");
        EXPECT_EQ(game->find("popup_purchased_iap"), nullptr);
        EXPECT_NE(game->find("POPUP_IAP"), nullptr) << "the shop stays open";
        game->backend().step();
        EXPECT_TRUE(callsOf(game->backend().platform().takeEvents(), "billing.consume").empty());
        // Room again: the next save writes the coins as they were, never the withdrawn pack.
        game->runtime().notifyApp(AppNotice::Deactivate);
        EXPECT_EQ(player.coinsOnDisk(), before);
        EXPECT_TRUE(player.tokensOnDisk().empty());
    }
    {
        auto game = startAgainWithBilling(player);
        EXPECT_EQ(game->root().GLB_HARD_CURRENCY, before + 1300);
        EXPECT_EQ(player.coinsOnDisk(), before + 1300);
        EXPECT_NE(game->find("popup_purchased_iap"), nullptr);
        EXPECT_EQ(callsOf(game->backend().platform().takeEvents(), "billing.consume").size(), 1u);
        EXPECT_TRUE(player.tokensOnDisk().empty()) << "consumed: the token has gone";
    }
    auto game = startAgainWithBilling(player);
    EXPECT_EQ(game->root().GLB_HARD_CURRENCY, before + 1300) << "paid once";
    EXPECT_EQ(game->find("popup_purchased_iap"), nullptr);
}

TEST(Purchase, APackSavedButNotConsumedWhenTheGameStoppedIsNotPaidTwice) {
    PlayerAndStore player;
    std::int32_t before = 0;
    {
        auto game = paidForAPack(player, before);
        game->backend().step();  // saved, the consume asked for; the game stops before the store takes it
        EXPECT_EQ(player.coinsOnDisk(), before + 1300);
        EXPECT_EQ(player.tokensOnDisk(), std::vector<std::string>{"t1"});
    }
    auto game = startAgainWithBilling(player);
    EXPECT_EQ(game->root().GLB_HARD_CURRENCY, before + 1300);
    EXPECT_EQ(game->find("popup_purchased_iap"), nullptr);
    EXPECT_EQ(callsOf(game->backend().platform().takeEvents(), "billing.consume").size(), 1u);
    EXPECT_TRUE(player.tokensOnDisk().empty());
    EXPECT_EQ(player.coinsOnDisk(), before + 1300);
}

TEST(Shop, DragsFollowTheFingerAndFlingsStopAtTheirLimits) {
    // 640 x 1136: DEVICE_RATIO 1, so pixels are design pixels.
    auto game = phone(640, 1136);
    openShop(*game);
    auto& shop = *dynamic_cast<POPUP_iap*>(game->find("POPUP_IAP"));
    Element& grid = *shop.draggerY_2;
    auto drag = [&](double fromY, std::vector<double> through) {
        game->press(320, fromY);
        for (double y : through) {
            game->move(320, y);
            game->backend().step();
        }
        game->release(320, through.back());
        game->advance(1500);
    };
    drag(600, {590, 580, 570, 560});
    EXPECT_NEAR(grid.y, -40, 1e-9) << "a short drag leaves the grid where the finger left it";
    grid.y = 0;
    drag(600, {580, 560, 550, 540});
    const double lowest = 1136 - grid.height() - shop.offset_start;
    EXPECT_NEAR(grid.y, std::min(0.0, std::max(lowest, -60 + 30 * -10.0)), 1e-6) << "a longer one flings";
    grid.y = 0;
    drag(900, {700, 500, 300, 100});
    EXPECT_NEAR(grid.y, std::min(0.0, lowest), 1e-6) << "a fling past the end stops at the last row";
    grid.y = 0;
    drag(300, {400, 500, 600, 700});
    EXPECT_NEAR(grid.y, 0, 1e-6) << "one past the top stops at 0";
}

TEST(Shop, APressThatScrolledBuysNothing) {
    auto game = phone(640, 1136);
    auto& billing = device(*game).simulatedBilling();
    openShopWithPrices(*game);
    Point c = centreOf(*game, "POPUP_IAP/draggerY_2/btn_iap_price0");
    game->press(c.x, c.y);
    game->move(c.x, c.y - 20);
    game->backend().step();
    game->move(c.x, c.y);
    game->release(c.x, c.y);
    game->backend().step();
    EXPECT_EQ(billing.paymentsInProgress(), 0u);
    game->tap("POPUP_IAP/draggerY_2/btn_iap_price0");
    game->backend().step();
    EXPECT_EQ(billing.paymentsInProgress(), 1u) << "a still tap buys";
}

TEST(Shop, GridScaleIsTheRatioRoundedUpToHundredths) {
    const std::pair<double, double> cases[] = {
        {0.5, 0.5}, {0.531, 0.54}, {1.0, 1.0}, {1690.0 / 1000, 1.69}, {0.5634, 0.57}};
    for (const auto& [ratio, scale] : cases) EXPECT_NEAR(POPUP_iap::gridScale(ratio), scale, 1e-12) << ratio;
}

TEST(Desktop, TheWholeGameNeverCallsAnExtension) {
    GameHarness game({.width = 360, .height = 780, .platform = "WIN-test"});
    passTermsScreen(game);
    openShop(game);
    game.tap("POPUP_IAP/draggerY_2/btn_iap_price0");
    game.tap("POPUP_IAP/Btn_collection_Close");
    game.advance(kPanelsSettled);
    startChallenge(game);
    answerRight(game);
    loseAllStars(game);
    game.tap("POPUP_OUT_OF_STARS/UI_box/btn_continue");
    game.tap("POPUP_OUT_OF_STARS/UI_box/btn_quit");
    game.advance(kPanelsSettled);
    game.tap("POPUP_CHALLENGE_FINISH/UI_box/btn_challenge_friend");
    game.advance(kPanelsSettled);
    game.runtime().notifyApp(AppNotice::Deactivate);
    game.runtime().notifyApp(AppNotice::Activate);
    game.advance(30000);
    int calls = 0;
    for (const auto& e : game.backend().platform().takeEvents())
        if (e["type"] == "extension")
            ADD_FAILURE() << "an extension call on the desktop: " << e.dump(), ++calls;
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(game.root().GLB_TOTAL_ADS_REWARDED, 1) << "continue only counts";
}

// What the game counts stays counted, but no press ends in silence: the band says why nothing
// happens on the desktop. A phone whose store never answered keeps the plain bounce.
TEST(Desktop, ContinueAndAPriceSayWhyNothingHappens) {
    auto pressContinue = [](GameHarness& g) {
        startChallenge(g);
        loseAllStars(g);
        g.tap("POPUP_OUT_OF_STARS/UI_box/btn_continue");
    };
    auto pressPrice = [](GameHarness& g) {
        openShop(g);
        g.tap("POPUP_IAP/draggerY_2/btn_iap_price0");
    };
    const struct {
        const char* platform;
        void (*press)(GameHarness&);
        const char* said;
        std::int32_t rewardsCounted;
    } cases[] = {
        {"WIN-test", pressContinue, "No ad available", 1},
        {"WIN-test", pressPrice, "No purchases on this computer", 0},
        {"AND-test", pressPrice, "", 0},
    };
    for (const auto& c : cases) {
        GameHarness game({.width = 360, .height = 780, .platform = c.platform});
        passTermsScreen(game);
        c.press(game);
        game.backend().step();
        GAME_root& root = game.root();
        EXPECT_EQ(root.Tracing_ON, *c.said != '\0') << c.platform << " " << c.said;
        if (*c.said) {
            EXPECT_EQ(textOf(game, "Tracing_module/tracing"), c.said);
        }
        EXPECT_EQ(root.GLB_TOTAL_ADS_REWARDED, c.rewardsCounted) << c.said;
        EXPECT_TRUE(callsOf(game.backend().platform().takeEvents(), "billing.purchase").empty());
    }
}

}  // namespace
}  // namespace vimble
