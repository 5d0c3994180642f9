// The store file is plain SQLite: the sqlite3 tool shows every store, key, kind and value.
#include <cstdio>

#include "runtime/storage/StoreDatabase.hpp"
#include "tests/storage/StorageTestSupport.hpp"

namespace vimble::test {
namespace {

std::string runTool(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

TEST(StoreFileTest, TheSqliteToolReadsStoresAndKeys) {
    if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "the sqlite3 tool is not on PATH";
    TempFolder folder;
    {
        auto db = StoreDatabase::open(folder.path(), [](const std::string&) {});
        LocalStore& player = db->store("FREEBAR_VALUES");
        player.setInt("SO_HARD_CURRENCY", 10);
        player.setBool("SO_PERSONALIZED_ADS", false);
        player.setText("SO_User_ID", "Zoë");
        ASSERT_TRUE(player.flush());
        LocalStore& dates = db->store("SO_CORE_DATES");
        dates.setDate("END_SESSION_DATE", 1700000000123);
        dates.setReal("ratio", 2.5);
        ASSERT_TRUE(dates.flush());
        LocalStore& catalogue = db->store("ARRAY_IAP_DICTIONNARY");
        catalogue.setJson("Array_IAP_data", nlohmann::json::array({{{"_ID_icon", "id_iap_hc_value1"}}}));
        ASSERT_TRUE(catalogue.flush());
    }
    const std::string file = (folder.path() / StoreDatabase::kFileName).string();
    const std::string shown = runTool("sqlite3 -readonly '" + file +
                                      "' 'SELECT * FROM store_value_readable ORDER BY store, key; "
                                      "PRAGMA user_version;'");
    EXPECT_EQ(shown,
              "ARRAY_IAP_DICTIONNARY|Array_IAP_data|json|[{\"_ID_icon\":\"id_iap_hc_value1\"}]\n"
              "FREEBAR_VALUES|SO_HARD_CURRENCY|integer|10\n"
              "FREEBAR_VALUES|SO_PERSONALIZED_ADS|boolean|false\n"
              "FREEBAR_VALUES|SO_User_ID|text|Zoë\n"
              "SO_CORE_DATES|END_SESSION_DATE|date|2023-11-14T22:13:20.123Z\n"
              "SO_CORE_DATES|ratio|real|2.5\n"
              "1\n");
    // The raw table keeps each value in its own SQL kind.
    EXPECT_EQ(runTool("sqlite3 -readonly '" + file +
                      "' \"SELECT typeof(value) FROM store_value WHERE key IN "
                      "('SO_HARD_CURRENCY', 'END_SESSION_DATE', 'ratio', 'SO_User_ID') ORDER BY key\""),
              "integer\ninteger\ntext\nreal\n");
}

}  // namespace
}  // namespace vimble::test
