// Start-up paths: first start, the terms screen, version changes, the stored step and the stores.
#include <gtest/gtest.h>

#include <fstream>

#include "GameHarness.hpp"
#include "runtime/display/RichText.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/storage/StoreDatabase.hpp"

namespace vimble {
namespace {

using testing::GameHarness;
using testing::GameOptions;

constexpr int kBootDone = 700;  // the boot timer's second tick comes at 600 ms

// A data folder that outlives one run, so a second start finds what the first one saved.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vimble-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::unique_ptr<GameHarness> start(std::int64_t dateMs = 1767225600000,
                                       std::string platform = "WIN-test") {
        auto game = std::make_unique<GameHarness>(
            GameOptions{.platform = platform, .startDateMs = dateMs, .dataDir = dir});
        game->advance(kBootDone);
        return game;
    }
    void writeVersion(const std::string& content) {
        std::filesystem::create_directories(dir / "Preferences");
        std::ofstream(dir / "Preferences/version.txt", std::ios::binary) << content;
    }
    std::string versionFile() {
        std::ifstream in(dir / "Preferences/version.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The stores as a new process reads them from disk.
    std::unique_ptr<StoreDatabase> reopen() {
        return StoreDatabase::open(dir, [](const std::string&) {});
    }
    void storeStep(int step) {
        auto db = reopen();
        db->store("TutoStep").setInt("Tutostep_number", step);
        ASSERT_TRUE(db->store("TutoStep").flush());
    }

    std::filesystem::path dir;
};

// The stores are opened between the boot timer's ticks, so the second tick's frame, which writes
// them and builds the first screen, does not wait on the disk for the file to be made too; nothing
// is written into it before that tick.
TEST_F(StartUp, TheStoreFileIsMadeBetweenTheTicksAndWrittenAtTheSecond) {
    GameHarness game(GameOptions{.platform = "AND-test", .dataDir = dir});
    const auto file = dir / StoreDatabase::kFileName;
    game.advance(400);
    EXPECT_FALSE(std::filesystem::exists(file)) << "not in the branding screen's frames";
    game.advance(150);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(reopen()->storeNames(), std::vector<std::string>{});
    game.advance(kBootDone - 550);
    EXPECT_EQ(reopen()->store("TutoStep").getInt("Tutostep_number"), 1);
}

TEST_F(StartUp, FirstStartShowsTheTermsScreenAndStoresStepOne) {
    auto game = start();
    GAME_root& root = game->root();
    EXPECT_NE(root.getChildByName("popup_terms_services_ftux"), nullptr);
    EXPECT_EQ(root.getChildByName("popup_loading_screen"), nullptr);
    EXPECT_EQ(versionFile(), "1.1.4");
    EXPECT_EQ(root.GLB_Tutostep_number, 1);
    EXPECT_TRUE(root.GLB_INIT_CORE_DATAS_STARTUP);
    EXPECT_EQ(root.GLB_DATE_FIRST_LAUNCH, 1767225600000 + 600);

    auto db = reopen();
    EXPECT_EQ(db->store("TutoStep").getInt("Tutostep_number"), 1);
    LocalStore& player = db->store("FREEBAR_VALUES");
    ASSERT_TRUE(player.getText("SO_User_ID"));
    EXPECT_EQ(player.getText("SO_User_ID")->size(), 36u);
    EXPECT_EQ(player.getInt("SO_HARD_CURRENCY"), 10);
    EXPECT_EQ(player.getInt("SO_SOFT_CURRENCY"), 1250);
    EXPECT_EQ(player.getInt("SO_TICKET_CURRENCY"), 5);
    EXPECT_EQ(player.getBool("SO_RATEBOX_STATUS"), false);
    EXPECT_EQ(player.getBool("SO_PERSONALIZED_ADS"), false);
    EXPECT_EQ(root.GLB_HARD_CURRENCY, 10);
    EXPECT_EQ(root.GLB_User_ID, player.getText("SO_User_ID"));
}

TEST_F(StartUp, BeforeTheStoresAreReadTheRecordHoldsItsStartValues) {
    GameHarness game({.dataDir = dir});
    EXPECT_EQ(game.root().GLB_User_ID, "000-000-000");
    EXPECT_EQ(game.root().GLB_HARD_CURRENCY, 20);
    game.advance(300);
    EXPECT_EQ(game.root().GLB_HARD_CURRENCY, 20) << "the decision comes at the second tick";
}

TEST_F(StartUp, ClosingDuringTheTermsScreenShowsItAgain) {
    std::string firstId;
    {
        auto game = start();
        game->tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
        firstId = *game->root().GLB_User_ID;
    }  // killed before the consent answer
    auto game = start(1767225600000 + 60000);
    GAME_root& root = game->root();
    Element* terms = root.getChildByName("popup_terms_services_ftux");
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE(terms->getChildByName("popup_term_service_FTUX")->visible) << "from the terms panel again";
    EXPECT_EQ(root.GLB_User_ID, firstId) << "the stored player is kept";
}

TEST_F(StartUp, EndingTheTermsScreenStoresStepThreeAndGoesOn) {
    auto game = start();
    GAME_root& root = game->root();
    game->tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
    game->tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_decline_ads_perso");
    game->advance(100);
    EXPECT_EQ(root.getChildByName("popup_terms_services_ftux"), nullptr);
    EXPECT_NE(root.getChildByName("popup_loading_screen"), nullptr) << "the backdrop is back";
    EXPECT_EQ(root.GLB_Tutostep_number, 3);
    EXPECT_FALSE(root.GLB_PERSONALIZED_ADS) << "Decline keeps the fresh store's false";
    EXPECT_EQ(reopen()->store("TutoStep").getInt("Tutostep_number"), 3);

    // The next start goes straight on, without the terms screen.
    game.reset();
    auto again = start(1767225600000 + 60000);
    EXPECT_EQ(again->root().getChildByName("popup_terms_services_ftux"), nullptr);
    EXPECT_NE(again->root().getChildByName("popup_loading_screen"), nullptr);
    EXPECT_EQ(again->root().GLB_Tutostep_number, 3);
}

TEST_F(StartUp, AgreeSetsTheConsent) {
    auto game = start();
    game->tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
    game->tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso");
    EXPECT_TRUE(game->root().GLB_PERSONALIZED_ADS);
    EXPECT_EQ(game->root().GLB_Tutostep_number, 3);
}

struct VersionCase {
    const char* name;
    std::optional<std::string> versionFile;  // none: missing
    std::optional<int> step;                 // none: no step stored
    bool termsShown;
    bool firstLaunchReset;
    int storedStep;
};

class VersionPaths : public StartUp, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionPaths, DecideTheScreenAndTheStoredValues) {
    const VersionCase c = GetParam();
    if (c.versionFile) writeVersion(*c.versionFile);
    if (c.step) storeStep(*c.step);
    const std::int64_t oldLaunch = 1767225600000 - 86400000;  // a day before: inside the 12 days
    {
        auto db = reopen();
        db->store("SO_FIRST_LAUNCH_DATE").setDate("very_first_launch_date", oldLaunch);
        ASSERT_TRUE(db->store("SO_FIRST_LAUNCH_DATE").flush());
    }
    auto game = start();
    GAME_root& root = game->root();
    EXPECT_EQ(root.getChildByName("popup_terms_services_ftux") != nullptr, c.termsShown);
    EXPECT_EQ(root.getChildByName("popup_loading_screen") != nullptr, !c.termsShown);
    EXPECT_EQ(versionFile(), "1.1.4") << "rewritten without a line end";
    const std::int64_t expectedLaunch = c.firstLaunchReset ? 1767225600000 + 600 : oldLaunch;
    EXPECT_EQ(root.GLB_DATE_FIRST_LAUNCH, expectedLaunch);
    auto db = reopen();
    EXPECT_EQ(db->store("SO_FIRST_LAUNCH_DATE").getDate("very_first_launch_date"), expectedLaunch);
    EXPECT_EQ(db->store("TutoStep").getInt("Tutostep_number"), c.storedStep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionPaths,
    ::testing::Values(VersionCase{"SameVersionNoStep", "1.1.4", std::nullopt, true, false, 1},
                      VersionCase{"SameVersionStep3", "1.1.4", 3, false, false, 3},
                      VersionCase{"LineEndIsAnotherVersion", "1.1.4\n", 3, false, true, 3},
                      VersionCase{"OlderVersionStep3", "1.0.9", 3, false, true, 3},
                      VersionCase{"OlderVersionNoStep", "1.0.9", std::nullopt, true, true, 1},
                      VersionCase{"MissingFileStep3", std::nullopt, 3, false, true, 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StartUp, BrandingScreenOnlyOnAndroidUntilTheFirstTick) {
    for (const char* platform : {"AND-test", "IOS-test", "WIN-test"}) {
        GameHarness game({.platform = platform});
        const bool android = std::string(platform) == "AND-test";
        EXPECT_EQ(game.root().getChildByName("popup_loading_BRANDING") != nullptr, android) << platform;
        game.advance(350);
        EXPECT_EQ(game.root().getChildByName("popup_loading_BRANDING"), nullptr) << platform;
        EXPECT_NE(game.root().getChildByName("popup_loading_screen"), nullptr) << platform;
    }
}

}  // namespace
}  // namespace vimble

namespace vimble {
namespace {

// Scans the field for a point whose link is `href`, the way a finger would find it.
std::optional<Point> findLink(TextField& field, const std::string& href) {
    Rect b = field.getBounds(field.stage());
    for (double y = b.y; y < b.bottom(); y += 2)
        for (double x = b.x; x < b.right(); x += 2)
            if (field.linkAtStagePoint({x, y}) == href) return Point{x, y};
    return std::nullopt;
}

TEST(TermsScreenLinks, TappingALinkOpensItsPageAndNothingElse) {
    testing::GameHarness game({.width = 360, .height = 780});
    game.advance(700);
    auto& terms = dynamic_cast<TextField&>(
        *game.find("popup_terms_services_ftux/popup_term_service_FTUX/Term_of_Service_txt"));
    const std::string site = game.runtime().settings().makerSite;
    game.backend().platform().takeEvents();
    for (const char* page : {"/Terms_of_services.html", "/privacy_policy.html"}) {
        std::optional<Point> at = findLink(terms, site + page);
        ASSERT_TRUE(at) << page;
        game.press(at->x, at->y);
        game.release(at->x, at->y);
        auto events = game.backend().platform().takeEvents();
        ASSERT_EQ(events.size(), 1u) << page;
        EXPECT_EQ(events[0]["type"], "link");
        EXPECT_EQ(events[0]["url"], site + page);
    }
    // The backdrop and the plain text open nothing and change nothing.
    game.tap("popup_terms_services_ftux/bg_black_transparent");
    Rect b = terms.getBounds(&game.runtime().stage());
    game.press(b.x + 2, b.y + 2);
    game.release(b.x + 2, b.y + 2);
    EXPECT_TRUE(game.backend().platform().takeEvents().empty());
    EXPECT_TRUE(game.find("popup_terms_services_ftux/popup_term_service_FTUX")->visible);

    // The consent text's link, once its panel shows.
    game.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
    auto& consent =
        dynamic_cast<TextField&>(*game.find("popup_terms_services_ftux/popup_ads_consent_FTUX/Ads_info_txt"));
    std::optional<Point> here = findLink(consent, site + "/ads_consent.html");
    ASSERT_TRUE(here);
    game.press(here->x, here->y);
    game.release(here->x, here->y);
    auto events = game.backend().platform().takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["url"], site + "/ads_consent.html");
}

// The maker's site is a setting: whatever it holds stays inside the links' addresses.
TEST(TermsScreenLinks, TheMakersSiteCannotChangeTheTermsText) {
    const std::string site = R"(https://maker.example/"><b>x</b><a href='&amp;)";
    testing::GameHarness game(
        {.width = 360, .height = 780, .editSettings = [&](Settings& s) { s.makerSite = site; }});
    game.advance(700);
    auto& terms = dynamic_cast<TextField&>(
        *game.find("popup_terms_services_ftux/popup_term_service_FTUX/Term_of_Service_txt"));
    std::vector<std::string> hrefs;
    std::string text;
    for (const RichParagraph& paragraph : parseRichText(terms.htmlText(), TextFormat{}))
        for (const RichRun& run : paragraph.runs) {
            text += run.text;
            if (!run.href.empty() && (hrefs.empty() || hrefs.back() != run.href)) hrefs.push_back(run.href);
        }
    EXPECT_EQ(hrefs,
              (std::vector<std::string>{site + "/Terms_of_services.html", site + "/privacy_policy.html"}));
    EXPECT_EQ(
        text,
        "By tapping ACCEPT, you agree with Norvane Terms of Services and additionally acknowledge Norvane's "
        "Privacy Policy applies.");
}

}  // namespace
}  // namespace vimble
