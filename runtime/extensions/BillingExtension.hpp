// The in-app billing extension of the platform's store as the game calls it: products with store
// prices, consumable payments and their consumption.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vimble {

enum class BillingType { Consumable, NonConsumable, Subscription };

// "consumable", "non_consumable", "subscription".
const char* billingTypeName(BillingType type);
std::optional<BillingType> billingTypeFromName(std::string_view name);

// The four lists of product identifiers billing is started with; the store knows a product that is in
// any of them.
using ProductIdLists = std::array<std::vector<std::string>, 4>;

// A product as the store reports it. The price is the amount as the store writes it for its currency,
// without a symbol ("0,99" for EUR, "11,00" for SEK, "160" for JPY); currency is the ISO 4217 code.
struct StoreProduct {
    std::string id;
    std::string title;
    std::string description;
    std::string price;
    std::string currency;
    bool operator==(const StoreProduct&) const = default;
};

// Status codes of initialisation and payment answers: 0 is a failure, anything else went through.
constexpr int kBillingFailed = 0;
constexpr int kBillingOk = 1;
constexpr int kBillingCancelled = 2;  // payments only: the player said no

struct BillingInitResult {
    int status = kBillingFailed;
    std::string message;
};

struct PurchaseRecord {
    std::string productId;
    std::string token;
    BillingType type = BillingType::Consumable;
    bool operator==(const PurchaseRecord&) const = default;
};

// No purchase record means nothing was bought, whatever the status says.
struct PurchaseResult {
    int status = kBillingFailed;
    std::optional<PurchaseRecord> purchase;
    std::string message;
    bool alreadyConsumed = false;
};

struct ConsumeResult {
    std::string token;
    bool success = false;
};

// Store events that are not answers to a call; each carries a JSON text payload ({} by default).
enum class BillingEvent {
    ParentalPermissionRequired,
    PromotionalPurchaseSucceeded,
    PromotionalPurchaseFailed,
    ServiceDisconnected,
};
const char* billingEventName(BillingEvent event);

// Answers come to the listeners registered under a key, later, in the extension phase of a frame.
class BillingExtension {
public:
    virtual ~BillingExtension() = default;

    // Answered once, to the init listeners; on success products() holds what the store sells.
    virtual void init(const ProductIdLists& ids) = 0;
    virtual void setParentalGate(bool on) = 0;
    // The store's products after a successful initialisation; empty before.
    virtual std::vector<StoreProduct> products() = 0;
    // Answered once, to the purchase listeners. Payments asked for while one is in progress wait
    // their turn.
    virtual void purchase(BillingType type, const std::string& productId, const std::string& extraData) = 0;
    // Answered once, to the consume listeners.
    virtual void consume(const std::string& token) = 0;
    // Lets a purchase held for a parent's permission go on.
    virtual void continuePreventedPurchase() = 0;

    virtual bool addInitListener(std::string key, std::function<void(const BillingInitResult&)> fn) = 0;
    virtual bool addPurchaseListener(std::string key, std::function<void(const PurchaseResult&)> fn) = 0;
    virtual bool addConsumeListener(std::string key, std::function<void(const ConsumeResult&)> fn) = 0;
    virtual bool addEventListener(BillingEvent event, std::string key,
                                  std::function<void(const std::string& payload)> fn) = 0;
    // Removes every listener registered under the key.
    virtual void removeListeners(const std::string& key) = 0;
};

}  // namespace vimble
