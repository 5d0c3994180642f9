// The store's answers as billing hands them to the game: lines of "id<TAB>price<TAB>currency" make
// the product list of an initialisation, and the last line's id is bought. Prices reach the shop's
// records as the store wrote them, coins come only for a coin pack of the catalogue and by its
// amount, and the game runs its next frame.
#include <map>

#include "runtime/extensions/SimulatedBilling.hpp"
#include "tests/fuzz/PhoneGame.hpp"

namespace {

using nlohmann::json;

const std::map<std::string, std::int32_t> kCoinPacks = {
    {"id_iap_hc_value1", 40},  {"id_iap_hc_value2", 90},   {"id_iap_hc_value3", 210},
    {"id_iap_hc_value4", 500}, {"id_iap_hc_value5", 1300}, {"id_iap_hc_value6", 3000},
};

std::vector<std::string> split(std::string_view text, char at) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(at, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

struct Harness : vimble::fuzz::PhoneGame {
    int tokens = 0;

    vimble::SimulatedBilling& billing() { return device().simulatedBilling(); }

    void answer(std::string_view input) {
        std::vector<vimble::StoreProduct> products;
        for (const std::string& line : split(input, '\n')) {
            std::vector<std::string> fields = split(line, '\t');
            fields.resize(3);
            products.push_back({fields[0], "", "", fields[1], fields[2]});
        }
        vimble::GAME_root& root = driver.root();
        runtime().billing().init({{{"id_iap_hc_value1"}, {}, {}, {}}});
        vimble::fuzz::expect(billing().answerInit({vimble::kBillingOk, ""}, products).empty(),
                             "an initialisation waits for its answer");
        step("the game runs on after the answer");
        for (const vimble::StoreProduct& p : products) {
            const std::int32_t index = root.Find_matching_IAP_ID(p.id);
            if (index < 0) continue;
            // A later product of the same id wins, as the game reads the list in order.
            auto last =
                std::find_if(products.rbegin(), products.rend(), [&](const auto& q) { return q.id == p.id; });
            vimble::fuzz::expect(root.GLB_Array_IAP_data[static_cast<size_t>(index)]["_Price"] == last->price,
                                 "a known product's price is the store's", p.id);
        }

        const std::string& bought = products.back().id;
        root.GLB_HARD_CURRENCY = 0;
        runtime().billing().purchase(vimble::BillingType::Consumable, bought, "");
        const vimble::PurchaseRecord record{bought, "t" + std::to_string(++tokens),
                                            vimble::BillingType::Consumable};
        vimble::fuzz::expect(billing().answerPayment({vimble::kBillingOk, record, "", false}).empty(),
                             "a payment waits for its answer");
        step("the game runs on after the answer");
        auto pack = kCoinPacks.find(bought);
        vimble::fuzz::expect(
            root.Find_matching_IAP_ID(pack == kCoinPacks.end() ? "id_iap_hc_value1" : bought) >= 0,
            "the coin packs are in the game's catalogue");
        vimble::fuzz::expect(root.GLB_HARD_CURRENCY == (pack == kCoinPacks.end() ? 0 : pack->second),
                             "coins come only for a coin pack, by its amount", bought);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    harness.answer(vimble::fuzz::asText(data, size));
    return 0;
}
