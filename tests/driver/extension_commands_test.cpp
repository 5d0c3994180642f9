// The driver's commands that answer the simulated phone's extensions: each one's answer, its error
// when nothing waits for it, its malformed fields, and its refusal on the desktop platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "TempFolder.hpp"
#include "app/Driver.hpp"

namespace vimble {
namespace {

using nlohmann::json;

RuntimeConfig driverConfig(const std::filesystem::path& data, const char* platform) {
    RuntimeConfig c;
    c.stageWidth = 360;
    c.stageHeight = 780;
    c.dataDir = data;
    c.device.platform = platform;
    return c;
}

// What the game asked of its extensions before the command.
using GameCalls = std::function<void(Runtime&)>;

void showVideo(Runtime& r) {
    r.advertising().init("key", AdUnit::RewardedVideo);
    r.advertising().showRewardedVideo();
}
void initBilling(Runtime& r) {
    r.billing().init({{{"id_iap_hc_value1"}, {}, {}, {}}});
}
void pay(Runtime& r) {
    r.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
}
void share(Runtime& r) {
    r.social().showShareLinkDialog({"text", "https://store.example"});
}

struct ExtensionCommandCase {
    GameCalls before;  // null: the game asked for nothing
    const char* line;
    const char* error;  // "" when the command succeeds; else a part of the error
};

TEST(DriverExtensionCommands, AnswerWhatWaitsAndSayWhatWasWrong) {
    const std::vector<ExtensionCommandCase> cases = {
        {nullptr, R"({"cmd":"ad_available","available":false})", ""},
        {nullptr, R"({"cmd":"ad_available","available":"no"})",
         R"(ad_available: "available" must be true or false)"},
        {nullptr, R"({"cmd":"ad_available"})", R"(ad_available: "available" is missing)"},

        {showVideo, R"({"cmd":"ad_event","event":"rewarded"})", ""},
        {showVideo, R"({"cmd":"ad_event","event":"show_failed","payload":"not json"})", ""},
        {nullptr, R"({"cmd":"ad_event","event":"rewarded"})", "ad_event: no rewarded video is showing"},
        {nullptr, R"({"cmd":"ad_event","event":"interstitial_closed"})",
         "ad_event: no interstitial is loaded"},
        {nullptr, R"({"cmd":"ad_event","event":"banner_loaded"})", "ad_event: no banner was asked to load"},
        {nullptr, R"({"cmd":"ad_event","event":"clicked"})",
         R"(ad_event: "event" must be "rewarded", "show_failed")"},
        {showVideo, R"({"cmd":"ad_event","event":"rewarded","payload":5})",
         R"(ad_event: "payload" must be a text)"},

        {initBilling, R"({"cmd":"billing_init","status":1,"message":"ok"})", ""},
        {initBilling, R"({"cmd":"billing_init","status":0})", ""},
        {initBilling, R"({"cmd":"billing_init","status":1,"currency":"SEK"})", ""},
        {initBilling,
         R"({"cmd":"billing_init","status":1,"products":[{"id":"a","price":"1","currency":"X"}]})", ""},
        {nullptr, R"({"cmd":"billing_init","status":1})",
         "billing_init: no billing initialisation is waiting"},
        {initBilling, R"({"cmd":"billing_init","status":"1"})",
         R"(billing_init: "status" must be a whole number from -2147483648 to 2147483647)"},
        {initBilling, R"({"cmd":"billing_init","status":1,"products":{}})", R"("products" must be a list)"},
        {initBilling, R"({"cmd":"billing_init","status":1,"products":[{"id":"a","currency":"EUR"}]})",
         R"(billing_init: "products[0].price" must be a text)"},
        {initBilling,
         R"({"cmd":"billing_init","status":1,"products":[{"id":"","price":"1","currency":"EUR"}]})",
         R"("products[0].id" must be a non-empty text)"},
        {initBilling, R"({"cmd":"billing_init","status":1,"products":[7]})",
         R"("products[0]" must be an object)"},
        {initBilling, R"({"cmd":"billing_init","status":1,"currency":"sek"})",
         R"("currency" must be a currency code)"},

        {pay,
         R"({"cmd":"payment_result","status":1,"purchase":{"product":"id_iap_hc_value1","token":"t","type":"consumable"},"message":"","consumed":false})",
         ""},
        {pay, R"({"cmd":"payment_result","status":2,"purchase":null})", ""},
        {nullptr, R"({"cmd":"payment_result","status":1,"purchase":null})",
         "payment_result: no payment is in progress"},
        {pay, R"({"cmd":"payment_result","status":1})", R"(payment_result: "purchase" is missing)"},
        {pay, R"({"cmd":"payment_result","status":1,"purchase":"x"})",
         R"("purchase" must be null or an object)"},
        {pay, R"({"cmd":"payment_result","status":1,"purchase":{"product":"p","token":"t","type":"gift"}})",
         R"("purchase.type" must be "consumable", "non_consumable" or "subscription")"},
        {pay,
         R"({"cmd":"payment_result","status":1,"purchase":{"product":"p","token":"","type":"consumable"}})",
         R"("purchase.token" must be a non-empty text)"},
        {pay, R"({"cmd":"payment_result","status":1,"purchase":null,"consumed":"no"})",
         R"("consumed" must be true or false)"},

        {share, R"({"cmd":"share_result","cancelled":false,"error":null})", ""},
        {share, R"({"cmd":"share_result","cancelled":true,"error":"network down"})", ""},
        {nullptr, R"({"cmd":"share_result","cancelled":false})", "share_result: no share dialog is open"},
        {share, R"({"cmd":"share_result"})", R"(share_result: "cancelled" is missing)"},
        {share, R"({"cmd":"share_result","cancelled":false,"error":5})", R"("error" must be a text or null)"},
    };
    for (const ExtensionCommandCase& c : cases) {
        SCOPED_TRACE(c.line);
        test::TempFolder data;
        Driver driver(driverConfig(data.path(), "AND-device"));
        if (c.before) c.before(driver.backend().runtime());
        json answer = json::parse(driver.handleLine(c.line));
        if (std::string(c.error).empty()) {
            EXPECT_EQ(answer, json({{"ok", true}}));
        } else {
            ASSERT_EQ(answer["ok"], false) << answer.dump();
            EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos) << answer.dump();
        }
    }
}

TEST(DriverExtensionCommands, AnAnswerReachesTheGameInTheNextFrameAndOnlyOnce) {
    test::TempFolder data;
    Driver driver(driverConfig(data.path(), "IOS-device"));
    Runtime& runtime = driver.backend().runtime();
    std::vector<std::string> heard;
    runtime.billing().addInitListener("game", [&](const BillingInitResult& r) {
        for (const StoreProduct& p : runtime.billing().products())
            heard.push_back(p.id + " " + p.price + " " + p.currency);
        heard.push_back("status " + std::to_string(r.status) + " " + r.message);
    });
    initBilling(runtime);
    const std::string answer = R"({"cmd":"billing_init","status":7,"message":"hello","currency":"SEK"})";
    EXPECT_EQ(json::parse(driver.handleLine(answer))["ok"], true);
    EXPECT_TRUE(heard.empty());
    driver.handleLine(R"({"cmd":"advance","ms":16})");
    EXPECT_EQ(heard, (std::vector<std::string>{"id_iap_hc_value1 11,00 SEK", "status 7 hello"}));
    EXPECT_EQ(json::parse(driver.handleLine(answer))["error"],
              "billing_init: no billing initialisation is waiting");

    json events = json::parse(driver.handleLine(R"({"cmd":"events"})"))["events"];
    auto init = std::find_if(events.begin(), events.end(),
                             [](const json& e) { return e.value("call", "") == "billing.init"; });
    ASSERT_NE(init, events.end());
    EXPECT_EQ((*init)["type"], "extension");
    EXPECT_EQ((*init)["args"], json::parse(R"([["id_iap_hc_value1"],[],[],[]])"));
}

TEST(DriverExtensionCommands, TheDesktopPlatformHasNothingToAnswer) {
    test::TempFolder data;
    Driver driver(driverConfig(data.path(), "WIN-desktop"));
    for (const char* line :
         {R"({"cmd":"ad_available","available":true})", R"({"cmd":"ad_event","event":"rewarded"})",
          R"({"cmd":"billing_init","status":1})", R"({"cmd":"payment_result","status":1,"purchase":null})",
          R"({"cmd":"share_result","cancelled":false})"}) {
        json answer = json::parse(driver.handleLine(line));
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_NE(answer["error"].get<std::string>().find(
                      "this platform has no advertising, billing or social extension"),
                  std::string::npos)
            << answer.dump();
    }
}

}  // namespace
}  // namespace vimble
