// A device's billing extension and its store as the game sees them: every call recorded, answers
// sent later; interactive payments go through a store sheet.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/extensions/BillingExtension.hpp"
#include "runtime/extensions/CallLog.hpp"
#include "runtime/extensions/DeviceContext.hpp"
#include "runtime/extensions/KeyedListeners.hpp"
#include "runtime/extensions/StoreLedger.hpp"

namespace vimble {

class SimulatedBilling : public BillingExtension {
public:
    // currency: what the store's coin packs are priced in; ledgerFile: where the store keeps the
    // purchases not consumed yet from one run to the next (none: in memory only).
    SimulatedBilling(DeviceContext& device, std::string currency,
                     std::optional<std::filesystem::path> ledgerFile = std::nullopt);

    void init(const ProductIdLists& ids) override;
    void setParentalGate(bool on) override;
    std::vector<StoreProduct> products() override;
    void purchase(BillingType type, const std::string& productId, const std::string& extraData) override;
    void consume(const std::string& token) override;
    void continuePreventedPurchase() override;
    bool addInitListener(std::string key, std::function<void(const BillingInitResult&)> fn) override;
    bool addPurchaseListener(std::string key, std::function<void(const PurchaseResult&)> fn) override;
    bool addConsumeListener(std::string key, std::function<void(const ConsumeResult&)> fn) override;
    bool addEventListener(BillingEvent event, std::string key,
                          std::function<void(const std::string& payload)> fn) override;
    void removeListeners(const std::string& key) override;

    // Scripting, for the driver and tests; each answers "" or why nothing is waiting for it.
    // Answers the initialisation asked for; without products, the store's coin packs that the game
    // registered, in the currency given or the store's own. A success hands back, one by one in the
    // frames after it, every purchase delivered and not consumed yet.
    std::string answerInit(const BillingInitResult& result, std::optional<std::vector<StoreProduct>> products,
                           std::optional<std::string> currency = std::nullopt);
    // Answers the oldest payment in progress.
    std::string answerPayment(const PurchaseResult& result);

    size_t paymentsInProgress() const { return payments_.size(); }
    size_t unconsumedPurchases() const { return ledger_.unconsumed().size(); }

private:
    struct Payment {
        BillingType type;
        std::string productId;
    };

    // The store's coin packs among the products the game registered.
    std::vector<StoreProduct> registeredPacks(const std::string& currency) const;
    // Interactive: the oldest payment gets its store sheet, or fails at once.
    void presentPayment();
    void finishPayment(PurchaseResult result);

    DeviceContext& device_;
    CallLog calls_;
    std::string currency_;
    ProductIdLists ids_;
    int initsWaiting_ = 0;
    std::vector<StoreProduct> products_;
    std::deque<Payment> payments_;
    std::optional<std::uint64_t> sheet_;  // the store sheet of the oldest payment, while shown
    // What was sold and not consumed yet; a consumed purchase is forgotten, so a long session keeps
    // no history of its payments, and consuming it again fails all the same.
    StoreLedger ledger_;
    int tokens_ = 0;
    KeyedListeners<const BillingInitResult&> initListeners_;
    KeyedListeners<const PurchaseResult&> purchaseListeners_;
    KeyedListeners<const ConsumeResult&> consumeListeners_;
    std::map<BillingEvent, KeyedListeners<const std::string&>> eventListeners_;
};

}  // namespace vimble
