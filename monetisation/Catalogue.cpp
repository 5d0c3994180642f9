// The purchase catalogue: the product table, its copy in the record and in the purchase dictionary
// store, the lookup by product, and the currency symbols of store prices.
#include "monetisation/Monetisation.hpp"

namespace vimble {

namespace {

struct Product {
    const char* id;
    const char* title;
    const char* linkage;
};

constexpr Product kProducts[] = {
    {"id_iap_hc_value1", "40", "SPRITE_coin_IAP1"},      {"id_iap_hc_value2", "90", "SPRITE_coin_IAP2"},
    {"id_iap_hc_value3", "210", "SPRITE_coin_IAP3"},     {"id_iap_hc_value4", "500", "SPRITE_coin_IAP4"},
    {"id_iap_hc_value5", "1300", "SPRITE_coin_IAP5"},    {"id_iap_hc_value6", "3000", "SPRITE_coin_IAP6"},
    {"no_more_ads", "No more ads", "Icon_Noads_square"},
};

}  // namespace

nlohmann::json Monetisation::INIT_DATAS_IAP() {
    nlohmann::json table = nlohmann::json::array();
    for (const Product& p : kProducts)
        table.push_back({{"id_icon_IAP", p.id},
                         {"title_IAP_item", p.title},
                         {"Description_IAP_item", "-------"},
                         {"linkage", p.linkage},
                         {"purchased", "0"},
                         {"the_type", "HC"},
                         {"price", "buy"}});
    return table;
}

void Monetisation::INIT_GLB_ARRAY_IAP_DICTIONNARY() {
    GLB_Array_IAP_data = nlohmann::json::array();
    if (!SO_IAP_DICTIONNARY) SO_IAP_DICTIONNARY = &runtime().stores().store("ARRAY_IAP_DICTIONNARY");
    GLB_arr_IAP_start_Json = INIT_DATAS_IAP();
    for (const nlohmann::json& row : *GLB_arr_IAP_start_Json)
        GLB_Array_IAP_data.push_back({{"_ID_icon", row["id_icon_IAP"]},
                                      {"_Title_item", row["title_IAP_item"]},
                                      {"_Description", row["Description_IAP_item"]},
                                      {"_Linkage", row["linkage"]},
                                      {"_Purchased", row["purchased"]},
                                      {"_The_type", row["the_type"]},
                                      {"_Price", row["price"]}});
    LocalStore& store = *SO_IAP_DICTIONNARY;
    store.clear();
    store.setJson("Array_IAP_data", GLB_Array_IAP_data);
    store.flush();
}

std::int32_t Monetisation::Find_matching_IAP_ID(const std::string& productId) const {
    // An empty catalogue answers -1 too: an index there would point at a record that does not exist.
    for (size_t i = 0; i < GLB_Array_IAP_data.size(); ++i) {
        const nlohmann::json& record = GLB_Array_IAP_data[i];
        if (record.is_object() && record.value("_ID_icon", "") == productId)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::string Monetisation::CURRENCY_SYMBOL(const std::string& currencyCode) {
    static const std::pair<const char*, const char*> kSymbols[] = {
        {"EUR", "€"},  {"GBP", "£"},  {"USD", "$"},  {"BRL", "$"},   {"CAD", "$"},
        {"AUD", "$"},  {"INR", "₹"},  {"JPY", "¥"},  {"RUB", "₽"}, {"NOK", "kr"},
        {"CHF", "Fr"}, {"SEK", "kr"}, {"DKK", "kr"},
    };
    for (const auto& [code, symbol] : kSymbols)
        if (currencyCode == code) return symbol;
    return " ";
}

}  // namespace vimble
