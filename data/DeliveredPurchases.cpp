// The tokens of purchases whose coins are on disk and that the store has not consumed yet: one key
// per token, its value the product, in the store "IAP_DELIVERED".
#include "data/Data.hpp"

namespace vimble {

namespace {
constexpr const char* kStoreName = "IAP_DELIVERED";
}  // namespace

bool Data::purchaseDelivered(const std::string& token) {
    return !token.empty() && openStore(SO_IAP_DELIVERED, kStoreName).has(token);
}

StorageResult Data::saveDeliveredPurchase(const std::string& token, const std::string& productId) {
    LocalStore& delivered = openStore(SO_IAP_DELIVERED, kStoreName);
    return runtime().stores().saveTogether([&] {
        SO_SAVE_FREEBAR_VALUES();
        if (token.empty()) return;
        delivered.setText(token, productId);
        delivered.flush();
    });
}

void Data::withdrawDeliveredPurchase(const std::string& token) {
    LocalStore& delivered = openStore(SO_IAP_DELIVERED, kStoreName);
    delivered.remove(token);
    // Most likely fails again (the disk is still full); it replaces the saves kept for the next
    // write, so that one cannot bring the withdrawn coins back.
    runtime().stores().saveTogether([&] {
        SO_SAVE_FREEBAR_VALUES();
        delivered.flush();
    });
}

void Data::forgetDeliveredPurchase(const std::string& token) {
    LocalStore& delivered = openStore(SO_IAP_DELIVERED, kStoreName);
    if (!delivered.has(token)) return;
    delivered.remove(token);
    delivered.flush();
}

}  // namespace vimble
