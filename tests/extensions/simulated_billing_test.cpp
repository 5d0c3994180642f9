// The simulated store: its product list, payments answered once each and in turn, consumption.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DeviceFixture.hpp"
#include "runtime/extensions/SimulatedStore.hpp"

namespace vimble::test {
namespace {

class BillingTest : public ScriptedDeviceTest {
public:
    BillingTest() {
        runtime.billing().addInitListener("game", [this](const BillingInitResult& r) {
            inits.push_back(r.status);
            productsWhenAnswered = runtime.billing().products();
        });
        runtime.billing().addPurchaseListener("game",
                                              [this](const PurchaseResult& r) { payments.push_back(r); });
        runtime.billing().addConsumeListener(
            "game", [this](const ConsumeResult& r) { consumed.push_back(r.success); });
    }
    std::vector<std::string> prices() const {
        std::vector<std::string> out;
        for (const StoreProduct& p : productsWhenAnswered) out.push_back(p.price + " " + p.currency);
        return out;
    }

    std::vector<int> inits;
    std::vector<StoreProduct> productsWhenAnswered;
    std::vector<PurchaseResult> payments;
    std::vector<bool> consumed;
};

TEST_F(BillingTest, AnswersInitialisationWithTheSixCoinPacksTheGameRegistered) {
    EXPECT_TRUE(runtime.billing().products().empty());
    runtime.billing().init(gameProductIds());
    ASSERT_EQ(billing.answerInit({kBillingOk, "ready"}, std::nullopt), "");
    EXPECT_EQ(billing.answerInit({kBillingOk, "again"}, std::nullopt),
              "no billing initialisation is waiting");
    frames(1);
    EXPECT_EQ(inits, std::vector<int>{kBillingOk});
    EXPECT_EQ(prices(), (std::vector<std::string>{"0,99 EUR", "1,99 EUR", "4,99 EUR", "9,99 EUR", "19,99 EUR",
                                                  "49,99 EUR"}));
    EXPECT_EQ(productsWhenAnswered[4].id, "id_iap_hc_value5");
    EXPECT_EQ(productsWhenAnswered[4].title, "1300 Coins");
}

TEST_F(BillingTest, SellsOnlyWhatWasRegisteredAndNothingAfterAFailure) {
    runtime.billing().init({{{"id_iap_hc_value2"}, {}, {"id_iap_hc_value6"}, {}}});
    billing.answerInit({kBillingOk, ""}, std::nullopt);
    frames(1);
    ASSERT_EQ(productsWhenAnswered.size(), 2u);
    EXPECT_EQ(productsWhenAnswered[1].id, "id_iap_hc_value6");

    runtime.billing().init(gameProductIds());
    billing.answerInit({kBillingFailed, "no store account"}, std::nullopt);
    frames(1);
    EXPECT_EQ(inits, (std::vector<int>{kBillingOk, kBillingFailed}));
    EXPECT_TRUE(productsWhenAnswered.empty());
}

struct CurrencyCase {
    const char* currency;
    std::vector<std::string> prices;
};

class CurrencyTest : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyTest, PricesTheSixTiersAsThatCurrencyIsWritten) {
    std::vector<std::string> prices;
    for (const StoreProduct& p : coinPacks(GetParam().currency)) {
        EXPECT_EQ(p.currency, GetParam().currency);
        prices.push_back(p.price);
    }
    EXPECT_EQ(prices, GetParam().prices);
}

INSTANTIATE_TEST_SUITE_P(
    Currencies, CurrencyTest,
    ::testing::Values(CurrencyCase{"EUR", {"0,99", "1,99", "4,99", "9,99", "19,99", "49,99"}},
                      CurrencyCase{"SEK", {"11,00", "22,00", "55,00", "109,00", "219,00", "549,00"}},
                      CurrencyCase{"USD", {"0.99", "1.99", "4.99", "9.99", "19.99", "49.99"}},
                      CurrencyCase{"JPY", {"160", "320", "800", "1600", "3200", "8000"}},
                      // A currency without tiers of its own gets the euro amounts.
                      CurrencyCase{"XYZ", {"0.99", "1.99", "4.99", "9.99", "19.99", "49.99"}}),
    [](const auto& tc) { return std::string(tc.param.currency); });

TEST_F(BillingTest, AScriptChoosesTheCurrencyOrTheWholeProductList) {
    runtime.billing().init(gameProductIds());
    billing.answerInit({kBillingOk, ""}, std::nullopt, "SEK");
    frames(1);
    EXPECT_EQ(prices().front(), "11,00 SEK");

    runtime.billing().init(gameProductIds());
    billing.answerInit({kBillingOk, ""}, std::vector<StoreProduct>{{"id_unknown", "", "", "5", "XYZ"}});
    frames(1);
    EXPECT_EQ(prices(), std::vector<std::string>{"5 XYZ"});  // passed on as sent, even unregistered
}

TEST_F(BillingTest, AnswersEachPaymentOnceInTheOrderAskedAndRefusesASecondAnswer) {
    EXPECT_EQ(billing.answerPayment({kBillingOk}), "no payment is in progress");
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value2", "");
    PurchaseRecord record{"id_iap_hc_value1", "token-a", BillingType::Consumable};
    EXPECT_EQ(billing.answerPayment({kBillingOk, record, "done", false}), "");
    EXPECT_EQ(billing.answerPayment({kBillingCancelled, std::nullopt, "cancelled", false}), "");
    EXPECT_EQ(billing.answerPayment({kBillingOk}), "no payment is in progress");
    frames(1);
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0].purchase, record);
    EXPECT_EQ(payments[0].message, "done");
    EXPECT_EQ(payments[1].status, kBillingCancelled);
    EXPECT_FALSE(payments[1].purchase);
}

TEST_F(BillingTest, ConsumesABoughtTokenOnceAndNothingElse) {
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value2", "");
    billing.answerPayment({kBillingOk, PurchaseRecord{"id_iap_hc_value1", "fresh"}, "", false});
    billing.answerPayment({kBillingOk, PurchaseRecord{"id_iap_hc_value2", "spent"}, "", true});
    for (const char* token : {"fresh", "fresh", "spent", "never-issued"}) runtime.billing().consume(token);
    EXPECT_TRUE(consumed.empty());
    frames(1);
    EXPECT_EQ(consumed, (std::vector<bool>{true, false, false, false}));
}

// A long session buys again and again: the store keeps only what is still to be consumed.
TEST_F(BillingTest, KeepsNoPaymentOnceItIsConsumed) {
    for (int i = 0; i < 100; ++i) {
        const std::string token = "token-" + std::to_string(i);
        runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
        billing.answerPayment({kBillingOk, PurchaseRecord{"id_iap_hc_value1", token}, "", false});
        runtime.billing().consume(token);
    }
    frames(1);  // the store takes each consume with its answer
    consumed.clear();
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
    billing.answerPayment({kBillingOk, PurchaseRecord{"id_iap_hc_value1", "kept"}, "", false});
    EXPECT_EQ(billing.unconsumedPurchases(), 1u);
    runtime.billing().consume("token-0");
    frames(1);
    EXPECT_EQ(consumed.size(), 1u);
    EXPECT_FALSE(consumed.back()) << "a forgotten token still cannot be consumed twice";
}

// The store's side of a purchase outlives the game's process: what was bought and not consumed
// comes back at every billing start, in a new process too, until a consume reaches the store.
TEST(BillingLedgerTest, HandsBackWhatWasNotConsumedAtEveryStartUntilItIs) {
    const std::filesystem::path ledger =
        std::filesystem::temp_directory_path() / ("vimble-ledger-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(ledger);
    struct Phone : DeviceFixture {
        explicit Phone(const std::filesystem::path& file) : DeviceFixture(SimulationMode::Scripted, file) {
            runtime.billing().addPurchaseListener(
                "game", [this](const PurchaseResult& r) { handedBack.push_back(r); });
            runtime.billing().init(gameProductIds());
        }
        std::vector<PurchaseResult> handedBack;
    };
    const PurchaseRecord bought{"id_iap_hc_value5", "token-a", BillingType::Consumable};
    {
        Phone first(ledger);
        first.runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value5", "");
        first.billing.answerPayment({kBillingOk, bought, "", false});
        first.frames(1);
        first.runtime.billing().consume("token-a");  // the game stops before the store takes it
    }
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Phone again(ledger);
        again.billing.answerInit({kBillingOk, ""}, std::nullopt);
        again.frames(3);
        ASSERT_EQ(again.handedBack.size(), 1u);
        EXPECT_EQ(again.handedBack[0].purchase, bought);
        EXPECT_FALSE(again.handedBack[0].alreadyConsumed);
    }
    {
        Phone again(ledger);
        again.billing.answerInit({kBillingFailed, ""}, std::nullopt);
        again.frames(3);
        EXPECT_TRUE(again.handedBack.empty()) << "a store that did not start hands nothing back";
        again.runtime.billing().consume("token-a");
        again.frames(1);
    }
    Phone last(ledger);
    last.billing.answerInit({kBillingOk, ""}, std::nullopt);
    last.frames(3);
    EXPECT_TRUE(last.handedBack.empty());
    std::filesystem::remove(ledger);
}

}  // namespace
}  // namespace vimble::test
