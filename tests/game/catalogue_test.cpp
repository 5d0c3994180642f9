// The purchase catalogue: the product table in the record and in its store, lookups, currency symbols.
#include <gtest/gtest.h>

#include "GameHarness.hpp"
#include "PlayerMoves.hpp"

namespace vimble {
namespace {

using namespace testing;

TEST(Catalogue, StartUpCopiesTheSevenProductsIntoTheRecordAndItsStore) {
    GameHarness game;
    game.advance(kBootDone);
    const nlohmann::json& catalogue = game.root().GLB_Array_IAP_data;
    ASSERT_EQ(catalogue.size(), 7u);
    EXPECT_EQ(catalogue[4], (nlohmann::json{{"_ID_icon", "id_iap_hc_value5"},
                                            {"_Title_item", "1300"},
                                            {"_Description", "-------"},
                                            {"_Linkage", "SPRITE_coin_IAP5"},
                                            {"_Purchased", "0"},
                                            {"_The_type", "HC"},
                                            {"_Price", "buy"}}));
    EXPECT_EQ(catalogue[6]["_ID_icon"], "no_more_ads");
    EXPECT_EQ(game.root().GLB_arr_IAP_start_Json->size(), 7u);
    // On disk, the store says the same.
    auto reader = StoreDatabase::readOnly(game.dataDir());
    EXPECT_EQ(reader->store("ARRAY_IAP_DICTIONNARY").getJson("Array_IAP_data"), catalogue);
}

TEST(Catalogue, FindsTheFirstRecordOfAProductOrAnswersMinusOne) {
    GameHarness game;
    game.advance(kBootDone);
    GAME_root& root = game.root();
    const std::pair<const char*, int> cases[] = {{"id_iap_hc_value1", 0},
                                                 {"id_iap_hc_value6", 5},
                                                 {"no_more_ads", 6},
                                                 {"id_iap_gem_value1", -1},
                                                 {"", -1}};
    for (const auto& [id, index] : cases) EXPECT_EQ(root.Find_matching_IAP_ID(id), index) << id;
    root.GLB_Array_IAP_data = nlohmann::json::array();
    EXPECT_EQ(root.Find_matching_IAP_ID("id_iap_hc_value1"), -1) << "an empty catalogue has no record 0";
}

TEST(Catalogue, CurrencySymbols) {
    const std::pair<const char*, const char*> cases[] = {
        {"EUR", "€"},  {"GBP", "£"}, {"USD", "$"},   {"BRL", "$"},  {"CAD", "$"},  {"AUD", "$"},
        {"INR", "₹"},  {"JPY", "¥"}, {"RUB", "₽"}, {"NOK", "kr"}, {"CHF", "Fr"}, {"SEK", "kr"},
        {"DKK", "kr"}, {"XYZ", " "}, {"", " "},      {"eur", " "},
    };
    for (const auto& [code, symbol] : cases) EXPECT_EQ(GAME_root::CURRENCY_SYMBOL(code), symbol) << code;
}

}  // namespace
}  // namespace vimble
