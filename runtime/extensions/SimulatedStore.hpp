// What the simulated store sells: the game's six coin packs, priced for one currency.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/extensions/BillingExtension.hpp"

namespace vimble {

// Three capital letters, as ISO 4217 codes are written.
bool isCurrencyCode(std::string_view code);

// "id_iap_hc_value1" to "id_iap_hc_value6" at the price tiers of 0,99 € to 49,99 €, written as the
// store writes them for the currency. Currencies without a tier table of their own get the euro
// amounts.
std::vector<StoreProduct> coinPacks(const std::string& currency);

}  // namespace vimble
