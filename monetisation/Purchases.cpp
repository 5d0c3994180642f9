// Purchases: billing's initialisation, payments and the delivery of a bought coin pack.
#include <charconv>

#include "challenge/Challenge.hpp"
#include "data/Data.hpp"
#include "monetisation/Monetisation.hpp"
#include "services/Services.hpp"

namespace vimble {

namespace {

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

void Monetisation::INIT_INAPP_PAYMENT() {}

void Monetisation::IAP_SYSTEM_PURCHASE_SOMETHING(const std::string& /*productId*/, bool /*consumable*/) {}

void Monetisation::ONPURCHASE_APPROVED_DELIVER_GOODS(const std::string& productId) {
    const std::int32_t index = Find_matching_IAP_ID(productId);
    // A product that is not in the catalogue delivers nothing.
    if (isCoinPack(productId) && index >= 0) {
        const nlohmann::json& record = GLB_Array_IAP_data[static_cast<size_t>(index)];
        GLB_HARD_CURRENCY += coinsOf(record.value("_Title_item", ""));
        // Bought coins are on disk before the player is told, so a crash now loses none of them.
        data().SO_SAVE_FREEBAR_VALUES();
        Construct_Popup_IAP_purchased_notif(record.value("_Title_item", ""), record.value("_Linkage", ""));
        challenge().REFRESH_DISPLAY_HARD_SOFT_CURRENCY();
        KILL_POPUP_IAP();
    }
    GLB_Stats_IAP_purchased = 1;
    services().COLLECT_DATA_n_SEND_AMPLITUDE();
}

}  // namespace vimble
