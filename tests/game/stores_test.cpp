// What the player's stores hold, and how reads and saves treat missing keys, sessions and dates.
#include <gtest/gtest.h>

#include <fstream>

#include "GameHarness.hpp"
#include "runtime/storage/StoreDatabase.hpp"

namespace vimble {
namespace {

using testing::GameHarness;

constexpr std::int64_t kStart = 1767225600000;
constexpr std::int64_t kDay = 86400000;

class PlayerStores : public ::testing::Test {
protected:
    GameHarness game{{.startDateMs = kStart, .launch = false}};
    GAME_root& root = game.root();
    LocalStore& store(const char* name) { return game.runtime().stores().store(name); }
    std::unique_ptr<StoreDatabase> fromDisk() {
        return StoreDatabase::open(game.dataDir(), [](const std::string& m) { ADD_FAILURE() << m; });
    }
};

TEST_F(PlayerStores, AStoreWithCoinsButNoIdentifierKeepsItAbsent) {
    store("FREEBAR_VALUES").setInt("SO_HARD_CURRENCY", 55);
    root.INIT_or_COLLECT_FREEBARVALUES();
    EXPECT_FALSE(root.GLB_User_ID.has_value());
    EXPECT_EQ(root.GLB_HARD_CURRENCY, 55);
    EXPECT_EQ(root.GLB_SOFT_CURRENCY, 0) << "a missing key reads 0";
    root.SO_SAVE_FREEBAR_VALUES();
    auto disk = fromDisk();
    LocalStore& saved = disk->store("FREEBAR_VALUES");
    EXPECT_FALSE(saved.has("SO_User_ID"));
    EXPECT_EQ(saved.getInt("SO_SOFT_CURRENCY"), 0) << "written back as read";
    EXPECT_EQ(saved.keys().size(), 5u);
}

TEST_F(PlayerStores, StatsAreReadOnlyWithTheRewardedCount) {
    store("SO_STATS").setInt("best_score_challenge", 480);
    root.SO_GET_STATS();
    EXPECT_EQ(root.GLB_BEST_SCORE_CHALLENGE, 0);
    store("SO_STATS").setInt("SO_TOTAL_ADS_REWARDED", 2);
    root.SO_GET_STATS();
    EXPECT_EQ(root.GLB_BEST_SCORE_CHALLENGE, 480);
    EXPECT_EQ(root.GLB_TOTAL_ADS_REWARDED, 2);
    EXPECT_EQ(root.GLB_XP_AMOUNT, 0) << "a missing key of a present store reads 0";
}

TEST_F(PlayerStores, TutoStepIsAlwaysSavedAsThree) {
    root.GLB_Tutostep_number = 7;
    root.SO_SAVE_TUTO_STEP();
    EXPECT_EQ(fromDisk()->store("TutoStep").getInt("Tutostep_number"), 3);
}

TEST_F(PlayerStores, SessionSecondsRoundHalvesUp) {
    for (auto [ms, added] : {std::pair{90400, 90}, std::pair{90500, 91}}) {
        root.GLB_TOTAL_TIME_PLAYED = 1000;
        root.SO_GET_CORE_DATES();  // opens the session now
        root.GLB_TOTAL_TIME_PLAYED = 1000;
        game.advance(ms);
        root.SO_SAVE_CORE_DATES();
        EXPECT_EQ(root.GLB_TOTAL_TIME_PLAYED, 1000 + added) << ms;
        auto disk = fromDisk();
        LocalStore& saved = disk->store("SO_CORE_DATES");
        EXPECT_EQ(saved.getInt("SO_TOTAL_TIME_PLAYED"), 1000 + added);
        EXPECT_EQ(saved.getDate("END_SESSION_DATE"), game.runtime().clock().nowDateMs());
    }
}

TEST_F(PlayerStores, MissingDatesReadAsNow) {
    root.SO_GET_CORE_DATES();
    EXPECT_EQ(root.GLB_DATE_RELOAD_TICKETS, kStart);
    EXPECT_EQ(root.GLB_END_SESSION_DATE, kStart);
    EXPECT_EQ(root.GLB_TOTAL_TIME_PLAYED, 0);
}

TEST_F(PlayerStores, TwelveDayRule) {
    struct Case {
        std::optional<std::int64_t> stored;
        std::int64_t expected;
    };
    const Case cases[] = {
        {kStart - 13 * kDay, kStart},
        {kStart - 11 * kDay, kStart - 11 * kDay},
        {std::nullopt, kStart},  // the start-up value, 2001 ms after the epoch, is far older
    };
    for (const Case& c : cases) {
        store("SO_FIRST_LAUNCH_DATE").clear();
        if (c.stored) store("SO_FIRST_LAUNCH_DATE").setDate("very_first_launch_date", *c.stored);
        store("SO_FIRST_LAUNCH_DATE").flush();
        root.GLB_DATE_FIRST_LAUNCH = 2001;
        root.SO_GET_DATE_FIRST_LAUNCH();
        EXPECT_EQ(root.GLB_DATE_FIRST_LAUNCH, c.expected);
        EXPECT_EQ(fromDisk()->store("SO_FIRST_LAUNCH_DATE").getDate("very_first_launch_date"), c.expected);
    }
}

TEST(PlayerStoreFaults, ADamagedStoreFileIsMovedAsideAndThePlayerStartsNew) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vimble-damaged-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path dir = pattern;
    std::ofstream(dir / StoreDatabase::kFileName) << "this is not a database, it is a shopping list";
    ::testing::internal::CaptureStderr();
    {
        GameHarness game({.dataDir = dir});
        game.advance(700);
        EXPECT_NE(game.root().getChildByName("popup_terms_services_ftux"), nullptr) << "a new player";
        EXPECT_EQ(game.root().GLB_HARD_CURRENCY, 10);
    }
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("stores.sqlite"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        keptAside = keptAside || entry.path().filename().string().find("damaged") != std::string::npos;
    EXPECT_TRUE(keptAside);
    std::filesystem::remove_all(dir);
}

TEST(PlayerStoreFaults, AFolderThatCannotBeWrittenStillPlaysAndSaysSoOnce) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vimble-blocked-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path parent = pattern;
    // A regular file where the folder should be: nothing can be made below it, even as root.
    std::ofstream(parent / "file") << "x";
    ::testing::internal::CaptureStderr();
    {
        GameHarness game({.dataDir = parent / "file" / "data"});
        game.advance(700);
        GAME_root& root = game.root();
        EXPECT_NE(root.getChildByName("popup_terms_services_ftux"), nullptr);
        game.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
        game.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso");
        EXPECT_EQ(root.GLB_Tutostep_number, 3) << "the game goes on";
        root.SO_SAVE_STATS();
        root.SO_SAVE_FREEBAR_VALUES();
    }
    std::string said = ::testing::internal::GetCapturedStderr();
    // One line for the stores, one for the version file; never one per save.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    std::filesystem::remove_all(parent);
}

}  // namespace
}  // namespace vimble
