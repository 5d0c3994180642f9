// The desktop build's extensions: a call that slips past the game's platform tests is reported and
// recorded, and nothing ever answers it.
#include <gtest/gtest.h>

#include <string>

#include "DeviceFixture.hpp"

namespace vimble::test {
namespace {

TEST(AbsentExtensions, ReportAndRecordEachCallAndAnswerNothing) {
    RuntimeConfig config;
    config.device.platform = "WIN-desktop";
    config.settings = testSettings();
    config.extensions = extensionsFor(config.device.platform, SimulationMode::Interactive);
    HeadlessBackend backend(std::move(config));
    Runtime& runtime = backend.runtime();
    ASSERT_EQ(runtime.extensions().simulated(), nullptr);

    int answers = 0;
    ::testing::internal::CaptureStderr();
    runtime.advertising().addListener(AdEvent::BannerLoaded, "game", [&](const std::string&) { ++answers; });
    runtime.advertising().init("a1b2c3d4", AdUnit::Banner);
    runtime.advertising().loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    const bool available = runtime.advertising().isRewardedVideoAvailable();
    runtime.billing().addInitListener("game", [&](const BillingInitResult&) { ++answers; });
    runtime.billing().init(gameProductIds());
    runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value1", "");
    runtime.social().addShareListener("game", [&](const ShareResult&) { ++answers; });
    runtime.social().showShareLinkDialog({"text", "https://store.example/vimble"});
    const std::string reported = ::testing::internal::GetCapturedStderr();
    for (int i = 0; i < 120; ++i) backend.step();

    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(available);
    EXPECT_TRUE(runtime.billing().products().empty());
    EXPECT_EQ(runtime.extensions().overlay(), nullptr);
    EXPECT_NE(
        reported.find("the game called ads.init, but there is no advertising extension on this platform"),
        std::string::npos);
    EXPECT_NE(reported.find("billing.purchase"), std::string::npos);
    EXPECT_NE(reported.find("social.showShareLinkDialog"), std::string::npos);
    EXPECT_EQ(reported.find("a1b2c3d4"), std::string::npos);

    std::vector<std::string> recorded;
    for (const nlohmann::json& e : backend.platform().takeEvents()) {
        ASSERT_EQ(e["type"], "extension");
        EXPECT_EQ(e["absent"], true);
        recorded.push_back(e["call"]);
    }
    EXPECT_EQ(recorded, (std::vector<std::string>{
                            "ads.addListener", "ads.init", "ads.loadBanner", "ads.isRewardedVideoAvailable",
                            "billing.addInitListener", "billing.init", "billing.purchase",
                            "social.addShareListener", "social.showShareLinkDialog", "billing.products"}));
}

}  // namespace
}  // namespace vimble::test
