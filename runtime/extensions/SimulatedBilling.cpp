// The simulated store: initialisation with its product list, payments one at a time, consumption.
#include "runtime/extensions/SimulatedBilling.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "runtime/core/Runtime.hpp"
#include "runtime/extensions/SimulatedStore.hpp"

namespace vimble {

SimulatedBilling::SimulatedBilling(DeviceContext& device, std::string currency,
                                   std::optional<std::filesystem::path> ledgerFile)
    : device_(device),
      calls_(device.runtime(), "billing", false),
      currency_(std::move(currency)),
      ledger_(std::move(ledgerFile),
              [&runtime = device.runtime()](const std::string& m) { runtime.reportProblem(m); }) {}

void SimulatedBilling::init(const ProductIdLists& ids) {
    calls_.note("billing.init", {ids[0], ids[1], ids[2], ids[3]});
    ids_ = ids;
    ++initsWaiting_;
    if (device_.interactive()) answerInit({kBillingOk, "the store is ready"}, std::nullopt);
}

void SimulatedBilling::setParentalGate(bool on) {
    calls_.note("billing.setParentalGate", {on});
}

std::vector<StoreProduct> SimulatedBilling::products() {
    nlohmann::json listed = nlohmann::json::array();
    for (const StoreProduct& p : products_) listed.push_back(p.id);
    calls_.note("billing.products", {}, listed);
    return products_;
}

void SimulatedBilling::purchase(BillingType type, const std::string& productId,
                                const std::string& extraData) {
    calls_.note("billing.purchase", {billingTypeName(type), productId, extraData});
    payments_.push_back({type, productId});
    if (device_.interactive()) presentPayment();
}

void SimulatedBilling::consume(const std::string& token) {
    calls_.note("billing.consume", {token});
    // Scripted or not, the store answers by itself: only tokens it issued and did not consume yet.
    // It takes the consume when the answer comes back, a frame later, as a store's server does
    // once the request reaches it: a game that stops before then leaves the purchase unconsumed.
    device_.post([this, token] { consumeListeners_.dispatch(ConsumeResult{token, ledger_.consume(token)}); });
}

void SimulatedBilling::continuePreventedPurchase() {
    calls_.note("billing.continuePreventedPurchase");
}

bool SimulatedBilling::addInitListener(std::string key, std::function<void(const BillingInitResult&)> fn) {
    calls_.note("billing.addInitListener", {key});
    return initListeners_.add(std::move(key), std::move(fn));
}

bool SimulatedBilling::addPurchaseListener(std::string key, std::function<void(const PurchaseResult&)> fn) {
    calls_.note("billing.addPurchaseListener", {key});
    return purchaseListeners_.add(std::move(key), std::move(fn));
}

bool SimulatedBilling::addConsumeListener(std::string key, std::function<void(const ConsumeResult&)> fn) {
    calls_.note("billing.addConsumeListener", {key});
    return consumeListeners_.add(std::move(key), std::move(fn));
}

bool SimulatedBilling::addEventListener(BillingEvent event, std::string key,
                                        std::function<void(const std::string& payload)> fn) {
    calls_.note("billing.addEventListener", {billingEventName(event), key});
    return eventListeners_[event].add(std::move(key), std::move(fn));
}

void SimulatedBilling::removeListeners(const std::string& key) {
    calls_.note("billing.removeListeners", {key});
    initListeners_.remove(key);
    purchaseListeners_.remove(key);
    consumeListeners_.remove(key);
    for (auto& [event, listeners] : eventListeners_) listeners.remove(key);
}

std::vector<StoreProduct> SimulatedBilling::registeredPacks(const std::string& currency) const {
    std::vector<StoreProduct> known;
    for (const StoreProduct& p : coinPacks(currency)) {
        bool registered = std::any_of(ids_.begin(), ids_.end(), [&](const std::vector<std::string>& list) {
            return std::find(list.begin(), list.end(), p.id) != list.end();
        });
        if (registered) known.push_back(p);
    }
    return known;
}

std::string SimulatedBilling::answerInit(const BillingInitResult& result,
                                         std::optional<std::vector<StoreProduct>> products,
                                         std::optional<std::string> currency) {
    if (initsWaiting_ == 0) return "no billing initialisation is waiting";
    --initsWaiting_;
    std::vector<StoreProduct> listed =
        products ? std::move(*products) : registeredPacks(currency.value_or(currency_));
    device_.post([this, result, listed = std::move(listed)] {
        // The list is in place before the game hears the answer, so its listener can read it.
        products_ = result.status != kBillingFailed ? listed : std::vector<StoreProduct>{};
        initListeners_.dispatch(result);
        if (result.status == kBillingFailed) return;
        // What the game was sold and did not consume (it stopped before, or could not save the
        // goods) comes back until it is consumed.
        for (const PurchaseRecord& owed : ledger_.unconsumed())
            device_.post([this, answer = PurchaseResult{kBillingOk, owed, "not consumed yet", false}] {
                purchaseListeners_.dispatch(answer);
            });
    });
    return "";
}

std::string SimulatedBilling::answerPayment(const PurchaseResult& result) {
    if (payments_.empty()) return "no payment is in progress";
    finishPayment(result);
    return "";
}

void SimulatedBilling::finishPayment(PurchaseResult result) {
    payments_.pop_front();
    // A script may answer while the player still sees the sheet.
    if (sheet_) device_.overlay().dismiss(*std::exchange(sheet_, std::nullopt));
    if (result.purchase && !result.alreadyConsumed) ledger_.add(*result.purchase);
    device_.post([this, result = std::move(result)] { purchaseListeners_.dispatch(result); });
    if (device_.interactive()) presentPayment();
}

void SimulatedBilling::presentPayment() {
    if (sheet_ || payments_.empty()) return;
    const Payment payment = payments_.front();
    auto product = std::find_if(products_.begin(), products_.end(),
                                [&](const StoreProduct& p) { return p.id == payment.productId; });
    if (product == products_.end()) {
        std::string why =
            products_.empty() ? "the store is not ready" : "the store does not sell " + payment.productId;
        finishPayment({kBillingFailed, std::nullopt, why});
        return;
    }
    sheet_ = device_.overlay().open(
        {.kind = SheetKind::Store,
         .title = product->title,
         .detail = product->price + " " + product->currency,
         .note = product->description,
         .onDone = [this, payment](SheetChoice choice) {
             if (choice == SheetChoice::Confirm) {
                 // Dated, so a token is never issued twice from one run to the next.
                 const std::string token = "sim-" + std::to_string(device_.runtime().clock().nowDateMs()) +
                                           "-" + std::to_string(++tokens_);
                 PurchaseRecord record{payment.productId, token, payment.type};
                 finishPayment({kBillingOk, record, "purchased"});
             } else {
                 finishPayment({kBillingCancelled, std::nullopt, "the player cancelled the payment"});
             }
         }});
}

}  // namespace vimble
