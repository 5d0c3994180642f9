// Named local stores: every kind of value comes back as it was saved, absent and mistyped keys
// read absent, and only flush() reaches the device.
#include <cmath>
#include <limits>

#include "runtime/storage/LocalStore.hpp"
#include "runtime/storage/StoreDatabase.hpp"
#include "tests/storage/StorageTestSupport.hpp"

namespace vimble::test {
namespace {

struct StoreCase {
    const char* key;
    StoreValue value;
};

nlohmann::json purchaseRows() {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 1; i <= 6; ++i) {
        rows.push_back({{"_ID_icon", "id_iap_hc_value" + std::to_string(i)},
                        {"_Title_item", std::to_string(i * 40)},
                        {"_Description", "-------"},
                        {"_Linkage", "SPRITE_coin_IAP" + std::to_string(i)},
                        {"_Purchased", "0"},
                        {"_The_type", "HC"},
                        {"_Price", "buy"}});
    }
    return rows;
}

const std::vector<StoreCase>& valueTable() {
    static const std::vector<StoreCase> cases = {
        {"int zero", std::int32_t{0}},
        {"int coins", std::int32_t{1250}},
        {"int negative", std::int32_t{-1}},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"real third", 1.0 / 3.0},
        {"real negative zero", -0.0},
        {"real huge", 1.7976931348623157e308},
        {"real tiny", 4.9406564584124654e-324},
        {"real infinite", std::numeric_limits<double>::infinity()},
        {"real minus infinite", -std::numeric_limits<double>::infinity()},
        {"real nan", std::numeric_limits<double>::quiet_NaN()},
        {"bool true", true},
        {"bool false", false},
        {"text empty", std::string()},
        {"text id", std::string("3f2a6c1e-0d4b-4e8a-9c71-5b2d8e6f0a13")},
        {"text unicode", std::string("€ £ ₹ ¥ ₽ 日本語 🎲")},
        {"text with nul", std::string("a\0b", 3)},
        {"text sql", std::string("'); DROP TABLE store_value; --")},
        {"text long", std::string(20000, 'x')},
        {"date epoch", DateValue{0}},
        {"date now", DateValue{1700000000123}},
        {"date before epoch", DateValue{-1}},
        {"date 1900", DateValue{-2208988800000}},
        {"date first launch default", DateValue{2001}},
        {"date max", DateValue{std::numeric_limits<std::int64_t>::max()}},
        {"json purchase rows", purchaseRows()},
        {"json empty list", nlohmann::json::array()},
        {"json object", nlohmann::json{{"name", "Zoë"}, {"n", 3}, {"nested", {1, 2.5, nullptr, true}}}},
    };
    return cases;
}

// Equal, with NaN equal to NaN and -0.0 told apart from 0.0.
bool sameValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        if (std::isnan(*x)) return std::isnan(y);
        return *x == y && std::signbit(*x) == std::signbit(y);
    }
    return a == b;
}

// Which typed getter finds the key: exactly one for any stored value.
std::vector<StoreType> typesThatRead(const LocalStore& store, std::string_view key) {
    std::vector<StoreType> found;
    if (store.getInt(key)) found.push_back(StoreType::Integer);
    if (store.getReal(key)) found.push_back(StoreType::Real);
    if (store.getBool(key)) found.push_back(StoreType::Boolean);
    if (store.getText(key)) found.push_back(StoreType::Text);
    if (store.getDate(key)) found.push_back(StoreType::Date);
    if (store.getJson(key)) found.push_back(StoreType::Json);
    return found;
}

class LocalStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    ReportLog log;
    std::unique_ptr<StoreDatabase> open() { return StoreDatabase::open(folder.path(), log.reporter()); }
};

TEST_F(LocalStoreTest, EveryKindOfValueSurvivesSavingAndReopening) {
    {
        auto db = open();
        EXPECT_EQ(db->openState(), StoreDatabase::OpenState::Created);
        LocalStore& store = db->store("ROUND_TRIP");
        for (const StoreCase& c : valueTable()) store.set(c.key, c.value);
        ASSERT_TRUE(store.flush()) << store.flush().error();
    }
    auto db = open();
    EXPECT_EQ(db->openState(), StoreDatabase::OpenState::Opened);
    const LocalStore& store = db->store("ROUND_TRIP");
    EXPECT_EQ(store.keys().size(), valueTable().size());
    for (const StoreCase& c : valueTable()) {
        SCOPED_TRACE(c.key);
        const std::optional<StoreValue> back = store.get(c.key);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(sameValue(*back, c.value));
        EXPECT_EQ(typesThatRead(store, c.key), std::vector<StoreType>{typeOf(c.value)});
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LocalStoreTest, TypedGettersGiveTheValueAndAbsentForOtherKinds) {
    auto db = open();
    LocalStore& store = db->store("FREEBAR_VALUES");
    store.setInt("SO_HARD_CURRENCY", 10);
    store.setBool("SO_RATEBOX_STATUS", false);
    store.setText("SO_User_ID", "abc");
    store.setDate("END_SESSION_DATE", 1700000000000);
    store.setReal("ratio", 0.5);
    store.setJson("Array_IAP_data", purchaseRows());

    EXPECT_EQ(store.getInt("SO_HARD_CURRENCY"), 10);
    EXPECT_EQ(store.getBool("SO_RATEBOX_STATUS"), false);
    EXPECT_EQ(store.getText("SO_User_ID"), "abc");
    EXPECT_EQ(store.getDate("END_SESSION_DATE"), 1700000000000);
    EXPECT_EQ(store.getReal("ratio"), 0.5);
    EXPECT_EQ(store.getJson("Array_IAP_data"), purchaseRows());

    // A boolean is not an integer, a date is not an integer, an integer is not a real.
    EXPECT_FALSE(store.getInt("SO_RATEBOX_STATUS"));
    EXPECT_FALSE(store.getInt("END_SESSION_DATE"));
    EXPECT_FALSE(store.getReal("SO_HARD_CURRENCY"));
    EXPECT_FALSE(store.getText("Array_IAP_data"));
    EXPECT_FALSE(store.getInt("SO_SOFT_CURRENCY"));
    EXPECT_FALSE(store.has("SO_SOFT_CURRENCY"));

    // Writing another kind under a key replaces the value and its kind.
    store.setText("SO_HARD_CURRENCY", "ten");
    EXPECT_FALSE(store.getInt("SO_HARD_CURRENCY"));
    EXPECT_EQ(store.getText("SO_HARD_CURRENCY"), "ten");
}

TEST_F(LocalStoreTest, OnlyFlushReachesTheDevice) {
    {
        auto db = open();
        LocalStore& store = db->store("FREEBAR_VALUES");
        store.setInt("SO_HARD_CURRENCY", 10);
        store.setInt("SO_SOFT_CURRENCY", 1250);
        ASSERT_TRUE(store.flush());
        // Coins bought after the last save, then the game is closed without a pause.
        store.setInt("SO_HARD_CURRENCY", 1310);
        store.remove("SO_SOFT_CURRENCY");
        EXPECT_TRUE(store.hasUnsavedChanges());
    }
    {
        auto db = open();
        LocalStore& store = db->store("FREEBAR_VALUES");
        EXPECT_EQ(store.getInt("SO_HARD_CURRENCY"), 10);
        EXPECT_EQ(store.getInt("SO_SOFT_CURRENCY"), 1250);
        EXPECT_FALSE(store.hasUnsavedChanges());
        // A clear on its own is not a save either.
        store.clear();
        EXPECT_FALSE(store.has("SO_HARD_CURRENCY"));
    }
    {
        auto db = open();
        LocalStore& store = db->store("FREEBAR_VALUES");
        EXPECT_EQ(store.getInt("SO_HARD_CURRENCY"), 10);
        // The save the game makes: clear, write the keys, flush; only the new keys remain.
        store.clear();
        store.setInt("SO_HARD_CURRENCY", 1310);
        ASSERT_TRUE(store.flush());
    }
    auto db = open();
    EXPECT_EQ(db->store("FREEBAR_VALUES").keys(), std::vector<std::string>{"SO_HARD_CURRENCY"});
    EXPECT_EQ(db->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 1310);
}

TEST_F(LocalStoreTest, StoresAreIndependentAndNamesAreOnlyData) {
    const std::vector<std::string> names = {
        "SO_STATS", "TutoStep", "x' OR '1'='1", "store; DELETE FROM store_value", "日本", ""};
    {
        auto db = open();
        for (std::size_t i = 0; i < names.size(); ++i) {
            LocalStore& store = db->store(names[i]);
            store.setInt("shared key", static_cast<std::int32_t>(i));
            store.setText("'; DROP TABLE store_value; --", names[i]);
            ASSERT_TRUE(store.flush());
        }
        EXPECT_EQ(&db->store("SO_STATS"), &db->store("SO_STATS"));
        LocalStore& cleared = db->store("TutoStep");
        cleared.clear();
        ASSERT_TRUE(cleared.flush());
    }
    auto db = open();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const LocalStore& store = db->store(names[i]);
        if (names[i] == "TutoStep") {
            EXPECT_TRUE(store.keys().empty());
            continue;
        }
        EXPECT_EQ(store.getInt("shared key"), static_cast<std::int32_t>(i));
        EXPECT_EQ(store.getText("'; DROP TABLE store_value; --"), names[i]);
    }
}

}  // namespace
}  // namespace vimble::test
