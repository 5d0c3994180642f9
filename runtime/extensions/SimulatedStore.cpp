// Price tiers per currency and the coin packs' titles, as a store console would hold them.
#include "runtime/extensions/SimulatedStore.hpp"

#include <array>
#include <cstdint>

namespace vimble {

namespace {

struct Tiers {
    const char* currency;
    std::array<std::int64_t, 6> minorUnits;  // cents, öre...
    int decimals;
    char separator;
};

// Local price points of the same six tiers, as stores round them.
constexpr Tiers kTiers[] = {
    {"EUR", {99, 199, 499, 999, 1999, 4999}, 2, ','},
    {"USD", {99, 199, 499, 999, 1999, 4999}, 2, '.'},
    {"GBP", {89, 179, 449, 899, 1799, 4499}, 2, '.'},
    {"SEK", {1100, 2200, 5500, 10900, 21900, 54900}, 2, ','},
    {"NOK", {1100, 2200, 5500, 11000, 22000, 55000}, 2, ','},
    {"DKK", {800, 1500, 3800, 7500, 15000, 37500}, 2, ','},
    {"CHF", {100, 200, 500, 1000, 2000, 5000}, 2, '.'},
    {"JPY", {160, 320, 800, 1600, 3200, 8000}, 0, '.'},
    {"INR", {8900, 17900, 44900, 89900, 179900, 449900}, 2, '.'},
    {"RUB", {9900, 19900, 49900, 99900, 199900, 499900}, 2, ','},
    {"BRL", {549, 1099, 2799, 5499, 10999, 27999}, 2, ','},
    {"CAD", {139, 279, 699, 1399, 2799, 6999}, 2, '.'},
    {"AUD", {149, 299, 749, 1499, 2999, 7499}, 2, '.'},
};

struct Pack {
    const char* coins;
    const char* description;
};

constexpr Pack kPacks[] = {
    {"40", "A handful of coins"}, {"90", "A pouch of coins"},   {"210", "A bag of coins"},
    {"500", "A chest of coins"},  {"1300", "A trunk of coins"}, {"3000", "A vault of coins"},
};

std::string formatPrice(std::int64_t minor, int decimals, char separator) {
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    std::string text = std::to_string(minor / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(minor % scale);
        text += separator + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

}  // namespace

bool isCurrencyCode(std::string_view code) {
    if (code.size() != 3) return false;
    for (char c : code)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

std::vector<StoreProduct> coinPacks(const std::string& currency) {
    Tiers tiers = kTiers[0];
    tiers.separator = '.';
    for (const Tiers& t : kTiers)
        if (currency == t.currency) tiers = t;
    std::vector<StoreProduct> products;
    for (size_t i = 0; i < std::size(kPacks); ++i)
        products.push_back({"id_iap_hc_value" + std::to_string(i + 1),
                            std::string(kPacks[i].coins) + " Coins", kPacks[i].description,
                            formatPrice(tiers.minorUnits[i], tiers.decimals, tiers.separator), currency});
    return products;
}

}  // namespace vimble
