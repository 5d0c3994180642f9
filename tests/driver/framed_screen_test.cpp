// The driver on a screen wider than the game, as a landscape window of that size: the stage is the
// centred column, what the driver reports is where the screenshot shows it, and the sides take no
// press.
#include <gtest/gtest.h>

#include "TempFolder.hpp"
#include "app/Driver.hpp"

namespace vimble {
namespace {

using nlohmann::json;

class FramedDriverTest : public ::testing::Test {
protected:
    FramedDriverTest() : driver_(config()) {}

    RuntimeConfig config() {
        RuntimeConfig c;
        c.stageWidth = 900;
        c.stageHeight = 560;
        c.framedOnScreen = true;
        c.seed = 3;
        c.startDateMs = 1704110400000;
        c.dataDir = data_.path();
        c.offline = true;
        c.device.platform = "WIN-desktop";
        return c;
    }

    json send(const json& command) { return json::parse(driver_.handleLine(command.dump())); }
    json element(const std::string& name) {
        const json state = send({{"cmd", "state"}});
        for (const json& e : state["elements"])
            if (e["name"] == name) return e;
        return nullptr;
    }
    void toMainMenu() {
        send({{"cmd", "advance"}, {"ms", 700}});
        send(
            {{"cmd", "tap"}, {"path", "popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms"}});
        send({{"cmd", "tap"},
              {"path", "popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso"}});
        send({{"cmd", "advance"}, {"ms", 2500}});
    }
    bool counting() { return element("POPUP_STARTING_BLOCK") != nullptr; }

    test::TempFolder data_;
    Driver driver_;
};

TEST_F(FramedDriverTest, ReportsTheColumnAndPlacesElementsOnTheScreen) {
    toMainMenu();
    const json state = send({{"cmd", "state"}});
    EXPECT_EQ(state["stage"], json::parse(R"({"width":315,"height":560})"));
    EXPECT_EQ(state["screen"], json::parse(R"({"width":900,"height":560,"column_x":292})"));
    const json play = element("BTN_start_challenge");
    ASSERT_FALSE(play.is_null());
    const double centre = play["bounds"]["x"].get<double>() + play["bounds"]["width"].get<double>() / 2;
    EXPECT_NEAR(centre, 450, 1) << "PLAY stands in the middle of the screen";
    EXPECT_EQ(send({{"cmd", "tap"}, {"path", "BTN_start_challenge"}})["x"], centre);
    send({{"cmd", "advance"}, {"ms", 100}});
    EXPECT_TRUE(counting());
}

TEST_F(FramedDriverTest, APressOnASideReachesNothingButTheKeysStillPlay) {
    toMainMenu();
    const json play = element("BTN_start_challenge");
    const double y = play["bounds"]["y"].get<double>() + play["bounds"]["height"].get<double>() / 2;
    for (double x : {10.0, 291.0, 608.0, 890.0}) {
        send({{"cmd", "press"}, {"x", x}, {"y", y}});
        send({{"cmd", "release"}, {"x", 450}, {"y", y}});  // dragged onto PLAY: still the side's press
        send({{"cmd", "advance"}, {"ms", 100}});
        EXPECT_FALSE(counting()) << "a press at x " << x;
    }
    send({{"cmd", "key"}, {"key", "enter"}});
    send({{"cmd", "advance"}, {"ms", 100}});
    EXPECT_TRUE(counting()) << "Enter presses PLAY wherever the column stands";
}

TEST_F(FramedDriverTest, AResizeToAPhoneShapeTakesTheWholeScreenAgain) {
    send({{"cmd", "resize"}, {"width", 1366}, {"height", 768}});
    EXPECT_EQ(send({{"cmd", "state"}})["screen"],
              json::parse(R"({"width":1366,"height":768,"column_x":466})"));
    send({{"cmd", "resize"}, {"width", 360}, {"height", 780}});
    const json state = send({{"cmd", "state"}});
    EXPECT_EQ(state["stage"], json::parse(R"({"width":360,"height":780})"));
    EXPECT_EQ(state["screen"]["column_x"], 0);
}

}  // namespace
}  // namespace vimble
