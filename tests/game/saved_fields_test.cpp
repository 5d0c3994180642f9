// Every field the stores keep comes back after a restart, and the stores use the key names every
// player's file already holds: a key misspelled where it is written or where it is read, or renamed
// on both sides, fails here.
#include <gtest/gtest.h>

#include "GameHarness.hpp"
#include "PlayerMoves.hpp"
#include "runtime/storage/StoreDatabase.hpp"
#include "tests/storage/StorageTestSupport.hpp"

namespace vimble {
namespace {

using testing::GameHarness;
using testing::GameOptions;

constexpr std::int64_t kStart = 1767225600000;  // the harness's start date
constexpr std::int64_t kDay = 86400000;

// The record fields the stores keep and read back at the next start (the session's start date is
// kept too, but a start always opens a new session).
const char* const kStoredFields[] = {
    "GLB_User_ID",          "GLB_HARD_CURRENCY",        "GLB_SOFT_CURRENCY",        "GLB_TICKET_CURRENCY",
    "GLB_RATEBOX_STATUS",   "GLB_PERSONALIZED_ADS",     "GLB_Tutostep_number",      "GLB_TOTAL_ADS_REWARDED",
    "GLB_XP_AMOUNT",        "GLB_GENERAL_LEVEL_PLAYER", "GLB_BEST_SCORE_CHALLENGE", "GLB_DATE_RELOAD_TICKETS",
    "GLB_END_SESSION_DATE", "GLB_TOTAL_TIME_PLAYED",    "GLB_DATE_FIRST_LAUNCH",
};

nlohmann::json storedFieldsOf(const GAME_root& root) {
    const nlohmann::json record = recordToJson(root);
    nlohmann::json fields;
    for (const char* name : kStoredFields) fields[name] = record.at(name);
    return fields;
}

std::unique_ptr<GameHarness> startOn(const std::filesystem::path& folder) {
    return std::make_unique<GameHarness>(GameOptions{.width = 360, .height = 780, .dataDir = folder});
}

TEST(SavedFields, EveryStoredFieldComesBackAfterAPauseAndARestart) {
    test::TempFolder folder;
    nlohmann::json saved;
    {
        auto game = startOn(folder.path());
        testing::passTermsScreen(*game);
        GAME_root& root = game->root();
        // Values neither a start-up nor a first run gives, as play would leave them.
        root.GLB_HARD_CURRENCY = 1234;
        root.GLB_SOFT_CURRENCY = 4321;
        root.GLB_TICKET_CURRENCY = 7;
        root.GLB_RATEBOX_STATUS = true;
        root.GLB_PERSONALIZED_ADS = true;
        root.GLB_TOTAL_ADS_REWARDED = 3;
        root.GLB_XP_AMOUNT = 17;
        root.GLB_GENERAL_LEVEL_PLAYER = 4;
        root.GLB_BEST_SCORE_CHALLENGE = 450;
        root.GLB_DATE_RELOAD_TICKETS = kStart - 3 * kDay + 123;
        root.GLB_DATE_FIRST_LAUNCH = kStart - 5 * kDay + 456;
        root.GLB_TOTAL_TIME_PLAYED = 5000;
        game->advance(90'000);
        game->runtime().notifyApp(AppNotice::Deactivate);
        saved = storedFieldsOf(root);
    }
    auto game = startOn(folder.path());
    game->advance(testing::kBootDone);
    EXPECT_EQ(game->root().getChildByName("popup_terms_services_ftux"), nullptr) << "past the first run";
    const nlohmann::json read = storedFieldsOf(game->root());
    for (const char* name : kStoredFields) EXPECT_EQ(read[name], saved[name]) << name;
}

// One key of a store file, as players' files hold it.
struct StoredKey {
    const char* store;
    const char* key;
    StoreValue value;
    const char* field;  // the record field it is read into; null when the game never reads it back
};

const StoredKey kPlayersFile[] = {
    {"FREEBAR_VALUES", "SO_User_ID", std::string("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"), "GLB_User_ID"},
    {"FREEBAR_VALUES", "SO_HARD_CURRENCY", 1310, "GLB_HARD_CURRENCY"},
    {"FREEBAR_VALUES", "SO_SOFT_CURRENCY", 2222, "GLB_SOFT_CURRENCY"},
    {"FREEBAR_VALUES", "SO_TICKET_CURRENCY", 9, "GLB_TICKET_CURRENCY"},
    {"FREEBAR_VALUES", "SO_RATEBOX_STATUS", true, "GLB_RATEBOX_STATUS"},
    {"FREEBAR_VALUES", "SO_PERSONALIZED_ADS", true, "GLB_PERSONALIZED_ADS"},
    {"TutoStep", "Tutostep_number", 3, "GLB_Tutostep_number"},
    {"SO_STATS", "SO_TOTAL_ADS_REWARDED", 6, "GLB_TOTAL_ADS_REWARDED"},
    {"SO_STATS", "level_xp_amount", 21, "GLB_XP_AMOUNT"},
    {"SO_STATS", "level_general_level_player", 5, "GLB_GENERAL_LEVEL_PLAYER"},
    {"SO_STATS", "best_score_challenge", 615, "GLB_BEST_SCORE_CHALLENGE"},
    {"SO_CORE_DATES", "DATE_RELOAD_TICKETS", DateValue{kStart - 2 * kDay}, "GLB_DATE_RELOAD_TICKETS"},
    {"SO_CORE_DATES", "END_SESSION_DATE", DateValue{kStart - kDay}, "GLB_END_SESSION_DATE"},
    {"SO_CORE_DATES", "START_SESSION_DATE", DateValue{kStart - kDay - 60'000}, nullptr},
    {"SO_CORE_DATES", "SO_TOTAL_TIME_PLAYED", 3600, "GLB_TOTAL_TIME_PLAYED"},
    {"SO_FIRST_LAUNCH_DATE", "very_first_launch_date", DateValue{kStart - 4 * kDay}, "GLB_DATE_FIRST_LAUNCH"},
};

nlohmann::json asRecordValue(const StoreValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, DateValue>)
                return v.ms;
            else
                return v;
        },
        value);
}

TEST(SavedFields, APlayersFileIsReadFieldForFieldAndWrittenBackUnderTheSameKeys) {
    test::TempFolder folder;
    {
        auto file = StoreDatabase::open(folder.path());
        for (const StoredKey& k : kPlayersFile) file->store(k.store).set(k.key, k.value);
        for (const char* store :
             {"FREEBAR_VALUES", "TutoStep", "SO_STATS", "SO_CORE_DATES", "SO_FIRST_LAUNCH_DATE"})
            ASSERT_TRUE(file->store(store).flush());
    }
    // The same version: no update to handle, so the first launch date stays as stored.
    std::filesystem::create_directories(folder.path() / "Preferences");
    test::writeBytes(folder.path() / "Preferences" / "version.txt", "1.1.4");
    auto game = startOn(folder.path());
    game->advance(testing::kBootDone);
    const nlohmann::json record = recordToJson(game->root());
    for (const StoredKey& k : kPlayersFile) {
        if (k.field) {
            EXPECT_EQ(record.at(k.field), asRecordValue(k.value)) << k.store << " " << k.key;
        }
    }

    game->runtime().notifyApp(AppNotice::Deactivate);
    auto disk = StoreDatabase::readOnly(folder.path());
    std::map<std::string, std::vector<std::string>> expected;
    for (const StoredKey& k : kPlayersFile) expected[k.store].push_back(k.key);
    for (auto& [store, keys] : expected) {
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(disk->store(store).keys(), keys) << store;
    }
    EXPECT_EQ(disk->store("ARRAY_IAP_DICTIONNARY").keys(), std::vector<std::string>{"Array_IAP_data"});
}

}  // namespace
}  // namespace vimble
