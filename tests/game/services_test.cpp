// The services on real HTTP: the analytics upload and its purchase marker, the connectivity probes,
// the badge and the no-network message.
#include <gtest/gtest.h>

#include <utility>

#include "PlayerMoves.hpp"
#include "ServiceServer.hpp"
#include "challenge/OutOfStarsPopup.hpp"

namespace vimble {
namespace {

using namespace testing;

nlohmann::json decoded(const Upload& u) {
    return nlohmann::json::parse(u.event);
}

// A service moved while the game runs, as a network that changes under it would.
Settings& liveSettings(GameHarness& game) {
    return const_cast<Settings&>(game.runtime().settings());
}

TEST(Analytics, AFirstRunSendsTwoEventsEachAnArrayOfOneWithEveryKey) {
    ServiceServer server;
    GameHarness game(onlineWith(server, server.url("/"), server.url("/")));
    game.advance(kBootDone);  // the terms screen: the first event
    settleNetwork(game);
    passTermsScreen(game);  // the end of the first run: the second
    settleNetwork(game);
    const auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    for (const Upload& u : uploads) {
        EXPECT_EQ(u.apiKey, game.runtime().settings().analyticsApiKey);
        const nlohmann::json events = decoded(u);
        ASSERT_TRUE(events.is_array());
        ASSERT_EQ(events.size(), 1u);
        const nlohmann::json& e = events[0];
        EXPECT_TRUE(e["country"].is_string());
        EXPECT_TRUE(e["time"].is_number_integer());
        EXPECT_EQ(e["event_type"], "See_you_soon_vimble_math");
        EXPECT_EQ(e["user_id"], *game.root().GLB_User_ID);
        EXPECT_EQ(e["platform"], "Web");
        const nlohmann::json& p = e["user_properties"];
        EXPECT_EQ(p.size(), 7u);
        for (const char* key : {"H_C", "S_C", "Stars", "Total_time_played", "IAP_purchased",
                                "Ads_total_rewarded", "Ads_interstitial"})
            EXPECT_TRUE(p[key].is_number_integer()) << key;
        EXPECT_EQ(p["IAP_purchased"], 0);
    }
    EXPECT_EQ(decoded(uploads[1])[0]["user_properties"]["H_C"], game.root().GLB_HARD_CURRENCY);
    // Neither the key nor the hosts reach the log: the addresses are shown by their settings' names.
    int requests = 0;
    for (const auto& event : game.backend().platform().takeEvents()) {
        if (event["type"] != "request") continue;
        ++requests;
        const std::string url = event["url"];
        EXPECT_EQ(url.find(game.runtime().settings().analyticsApiKey), std::string::npos) << url;
        EXPECT_EQ(url.find("127.0.0.1"), std::string::npos) << url;
        EXPECT_TRUE(url.rfind("<analytics_host>/httpapi?event=", 0) == 0 || url == "<probe_https>") << url;
    }
    EXPECT_EQ(requests, 3) << "the probe and two uploads";
}

TEST(Analytics, APurchaseIsReportedUntilAnUploadCompletes) {
    ServiceServer server;
    GameHarness game(onlineWith(server, server.url("/"), server.url("/")));
    passTermsScreen(game);
    settleNetwork(game);
    GAME_root& root = game.root();
    const size_t before = server.uploads().size();

    root.ONPURCHASE_APPROVED_DELIVER_GOODS("id_iap_hc_value1");
    EXPECT_EQ(root.GLB_Stats_IAP_purchased, 1);
    settleNetwork(game);
    ASSERT_EQ(server.uploads().size(), before + 1);
    EXPECT_EQ(decoded(server.uploads().back())[0]["user_properties"]["IAP_purchased"], 1);
    EXPECT_EQ(root.GLB_Stats_IAP_purchased, 0) << "cleared once the upload completed";

    // A failed upload leaves the marker, so the next one reports the purchase again.
    root.GLB_Stats_IAP_purchased = 1;
    root.GLB_Tutostep_number = 3;
    liveSettings(game).analyticsHost = test::closedPortUrl("");
    root.COLLECT_DATA_n_SEND_AMPLITUDE();
    settleNetwork(game);
    EXPECT_EQ(root.GLB_Stats_IAP_purchased, 1);
}

TEST(Lifecycle, OneAnalyticsEventPerActivationOnceTheFirstRunIsOver) {
    ServiceServer server;
    GameHarness game(onlineWith(server, server.url("/"), server.url("/")));
    game.advance(kBootDone);
    settleNetwork(game);
    size_t count = server.uploads().size();
    game.runtime().notifyApp(AppNotice::Activate);  // during the terms screen: not counted
    settleNetwork(game);
    EXPECT_EQ(server.uploads().size(), count);
    passTermsScreen(game);
    settleNetwork(game);
    count = server.uploads().size();
    for (int i = 1; i <= 2; ++i) {
        game.runtime().notifyApp(AppNotice::Deactivate);
        game.runtime().notifyApp(AppNotice::Activate);
        settleNetwork(game);
        EXPECT_EQ(server.uploads().size(), count + i) << "exactly one per activation";
    }
}

TEST(Connectivity, TheStartUpProbeSetsTheFlagAndTheBadge) {
    for (bool live : {true, false}) {
        SCOPED_TRACE(live ? "a live site" : "a closed port");
        ServiceServer server;
        const std::string site = live ? server.url("/") : test::closedPortUrl();
        GameHarness game(onlineWith(server, site, site, {.width = 360, .height = 780}));
        EXPECT_FALSE(game.root().I_C) << "false until the probe answers";
        settleNetwork(game);
        EXPECT_EQ(game.root().I_C, live);
        Element* badge = game.find("popup_IC_btn_notifier");
        ASSERT_EQ(badge != nullptr, !live);
        if (badge) {
            const Rect b = badge->getBounds(&game.runtime().stage());
            EXPECT_NEAR(b.x + b.width, 360, 1) << "flush with the right edge";
            EXPECT_NEAR(badge->y, badge->height(), 1e-9) << "one badge height below the top";
        }
    }
}

TEST(Connectivity, TheBadgeStaysInSightWhenTheFirstRunEnds) {
    GameHarness game({.width = 360, .height = 780});  // offline: the badge comes with the first frame
    passTermsScreen(game);
    const auto names = game.childNames();
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    ASSERT_LT(at("popup_IC_btn_notifier"), static_cast<std::ptrdiff_t>(names.size()));
    EXPECT_LT(at("popup_loading_screen"), at("popup_IC_btn_notifier")) << "the backdrop is behind it";
    EXPECT_EQ(at("popup_loading_screen"), 0);
}

TEST(Connectivity, NetworkChangesRestoreAndLoseTheConnection) {
    ServiceServer server;
    std::string site = test::closedPortUrl();
    GameHarness game(onlineWith(server, site, site));
    settleNetwork(game);
    ASSERT_NE(game.find("popup_IC_btn_notifier"), nullptr);
    GAME_root& root = game.root();

    auto change = [&](const std::string& address) {
        liveSettings(game).probeHttp = address;
        game.runtime().notifyApp(AppNotice::NetworkChange);
        settleNetwork(game);
    };
    change(server.url("/"));
    EXPECT_TRUE(root.I_C);
    EXPECT_EQ(game.find("popup_IC_btn_notifier"), nullptr) << "the connection is back";
    change(server.url("/"));
    EXPECT_EQ(game.find("popup_IC_btn_notifier"), nullptr);
    change(test::closedPortUrl());
    change(test::closedPortUrl());
    EXPECT_FALSE(root.I_C);
    EXPECT_EQ(countOf(game.childNames(), "popup_IC_btn_notifier"), 1) << "one badge for two reports";
}

TEST(Connectivity, AnOlderProbeAnsweringAfterANewerOneChangesNothing) {
    ServiceServer server;
    GameHarness game(onlineWith(server, server.url("/slow"), test::closedPortUrl()));
    // The start-up probe waits on the slow page; a network change probes a closed port meanwhile.
    ASSERT_TRUE(server.waitSlowArrival());
    game.runtime().notifyApp(AppNotice::NetworkChange);
    settleNetwork(game);
    EXPECT_FALSE(game.root().I_C);
    ASSERT_TRUE(server.waitSlowAnswer(0)) << "the slow page answered";
    for (int i = 0; i < 30; ++i) game.backend().step();
    EXPECT_FALSE(game.root().I_C) << "the older probe's late answer is not taken";
    EXPECT_EQ(countOf(game.childNames(), "popup_IC_btn_notifier"), 1);
}

TEST(Connectivity, ContinueWithoutTheInternetShowsOneNoNetworkMessage) {
    GameHarness game({.width = 360, .height = 780, .platform = "AND-test"});
    passTermsScreen(game);
    startChallenge(game);
    loseAllStars(game);
    ASSERT_FALSE(game.root().I_C);
    game.tap("POPUP_OUT_OF_STARS/UI_box/btn_continue");
    game.backend().step();
    // The message covers the button; its handler asked again makes no second one.
    dynamic_cast<POPUP_out_of_stars*>(game.find("POPUP_OUT_OF_STARS"))->Launch_Ad_Video();
    game.backend().step();
    EXPECT_EQ(countOf(game.childNames(), "popup_msg_IC_infostatus"), 1);
    auto* text = dynamic_cast<TextField*>(game.find("popup_msg_IC_infostatus/txt_popupMessage"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->htmlText(), "<P>No network available... <br>Please check your Internet Connection !</P>");
    // The whole screen is dimmed behind the card, and still after a resize.
    for (const auto& [width, height] : {std::pair{360, 780}, std::pair{900, 700}}) {
        game.runtime().stage().resize(width, height);
        const Rect dim =
            game.find("popup_msg_IC_infostatus/bg_blackAlpha")->getBounds(&game.runtime().stage());
        EXPECT_NEAR(dim.x, 0, 0.5) << width << "x" << height;
        EXPECT_NEAR(dim.y, 0, 0.5) << width << "x" << height;
        EXPECT_NEAR(dim.width, width, 0.5) << width << "x" << height;
        EXPECT_NEAR(dim.height, height, 0.5) << width << "x" << height;
    }
    game.tap("popup_msg_IC_infostatus/btn_ok_popupBasic");
    game.backend().step();
    EXPECT_EQ(game.find("popup_msg_IC_infostatus"), nullptr);
    EXPECT_NE(game.find("POPUP_OUT_OF_STARS"), nullptr) << "only the message goes";
}

}  // namespace
}  // namespace vimble
