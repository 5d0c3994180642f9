// Purchases: billing's initialisation, payments and the delivery of a bought coin pack.
#include <charconv>

#include "data/Data.hpp"
#include "monetisation/Monetisation.hpp"
#include "services/Services.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {

constexpr const char* kListenerKey = "GAME_root.billing";
// The store keeps the purchase and hands it back at the next start, when it is delivered.
constexpr const char* kPurchaseNotSaved = "The purchase could not be saved";

bool isCoinPack(const std::string& productId) {
    for (int n = 1; n <= 6; ++n)
        if (productId == "id_iap_hc_value" + std::to_string(n)) return true;
    return false;
}

std::int32_t coinsOf(const std::string& title) {
    std::int32_t coins = 0;
    std::from_chars(title.data(), title.data() + title.size(), coins);
    return coins;
}

}  // namespace

void Monetisation::INIT_INAPP_PAYMENT() {
    if (shell().isWin()) return;
    BillingExtension& billing = runtime().billing();
    const ProductIdLists ids{{
        {"id_iap_hc_value1", "id_iap_hc_value2", "id_iap_hc_value3", "id_iap_hc_value4", "id_iap_hc_value5",
         "id_iap_hc_value6", "id_iap_starterpackoffer"},
        {},
        {"id_iap_gem_value1", "id_iap_gem_value2", "id_iap_gem_value3", "id_iap_gem_value4",
         "id_iap_gem_value5", "id_iap_gem_value6", "id_iap_piggy", "id_iap_starterpackoffer"},
        {},
    }};
    billing.addInitListener(kListenerKey,
                            [this](const BillingInitResult& r) { onInitResult(r.status, r.message); });
    billing.addPurchaseListener(kListenerKey, [this](const PurchaseResult& r) { onPurchaseResult(r); });
    billing.addConsumeListener(kListenerKey, [this](const ConsumeResult& r) {
        if (r.success) data().forgetDeliveredPurchase(r.token);
        onForceConsumeResult(r.success);
    });
    billing.addEventListener(BillingEvent::ParentalPermissionRequired, kListenerKey,
                             [this](const std::string&) { runtime().billing().continuePreventedPurchase(); });
    for (BillingEvent e : {BillingEvent::PromotionalPurchaseSucceeded,
                           BillingEvent::PromotionalPurchaseFailed, BillingEvent::ServiceDisconnected})
        billing.addEventListener(e, kListenerKey, [](const std::string&) {});
    billing.init(ids);
    billing.setParentalGate(false);
}

void Monetisation::onInitResult(std::int32_t status, const std::string& /*message*/) {
    if (status == kBillingFailed) return;
    GLB_IAP_AVAILABLE = true;
    const std::vector<StoreProduct> products = runtime().billing().products();
    // An empty list leaves the symbol as it was: there is no first product to read it from.
    if (!products.empty()) GLB_Currency_symbol = CURRENCY_SYMBOL(products.front().currency);
    for (const StoreProduct& product : products) {
        const std::int32_t index = Find_matching_IAP_ID(product.id);
        if (index >= 0) GLB_Array_IAP_data[static_cast<size_t>(index)]["_Price"] = product.price;
    }
}

void Monetisation::IAP_SYSTEM_PURCHASE_SOMETHING(const std::string& productId, bool consumable) {
    if (shell().isWin()) return;
    runtime().billing().purchase(consumable ? BillingType::Consumable : BillingType::NonConsumable, productId,
                                 "");
    preparePurchaseConfirmation();
}

void Monetisation::onPurchaseResult(const PurchaseResult& result) {
    if (!result.purchase) return;
    const PurchaseRecord& purchase = *result.purchase;
    // Handed back after the game stopped between saving its coins and consuming it: paid already.
    if (data().purchaseDelivered(purchase.token)) {
        if (purchase.type == BillingType::Consumable && !result.alreadyConsumed)
            runtime().billing().consume(purchase.token);
        return;
    }
    ONPURCHASE_APPROVED_DELIVER_GOODS(purchase.productId, result);
}

void Monetisation::onForceConsumeResult(bool /*success*/) {}

void Monetisation::ONPURCHASE_APPROVED_DELIVER_GOODS(const std::string& productId,
                                                     const PurchaseResult& answer) {
    const std::int32_t index = Find_matching_IAP_ID(productId);
    // A product that is not in the catalogue delivers nothing.
    const nlohmann::json* pack =
        isCoinPack(productId) && index >= 0 ? &GLB_Array_IAP_data[static_cast<size_t>(index)] : nullptr;
    const std::optional<PurchaseRecord>& purchase = answer.purchase;
    // Persist, then consume, then confirm: the store forgets a purchase once it is consumed, so its
    // coins are on disk first, with its token while the store may still hand it back.
    if (pack) {
        const std::int32_t coins = coinsOf(pack->value("_Title_item", ""));
        data().addHardCurrency(coins);
        const std::string token = purchase && !answer.alreadyConsumed ? purchase->token : "";
        if (!data().saveDeliveredPurchase(token, productId)) {
            // Not consumed: the store hands it back at the next billing start and it is delivered then.
            data().addHardCurrency(-coins);
            data().withdrawDeliveredPurchase(token);
            shell().Tracing_trigger(kPurchaseNotSaved);
            return;
        }
    }
    // Consumed even when the product is unknown, so the store does not offer it again for ever.
    if (purchase && purchase->type == BillingType::Consumable && !answer.alreadyConsumed)
        runtime().billing().consume(purchase->token);
    if (pack) {
        Construct_Popup_IAP_purchased_notif(pack->value("_Title_item", ""), pack->value("_Linkage", ""));
        data().coinsChanged();
        KILL_POPUP_IAP();
    }
    data().setPurchaseToReport(true);
    services().COLLECT_DATA_n_SEND_AMPLITUDE();
}

}  // namespace vimble
