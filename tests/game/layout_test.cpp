// The layout pass: one scale from the stage height, the tall-screen rule and the stacked zone guides.
#include <gtest/gtest.h>

#include "GameHarness.hpp"

namespace vimble {
namespace {

using testing::GameHarness;

struct LayoutCase {
    int width, height;
    double ratio, ratioH;
    bool tall;
    double notch;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ScaleAndZones) {
    const LayoutCase c = GetParam();
    GameHarness game({.width = c.width, .height = c.height});
    GAME_root& root = game.root();
    EXPECT_NEAR(root.DEVICE_RATIO, c.ratio, 1e-9);
    EXPECT_NEAR(root.DEVICE_RATIO_H, c.ratioH, 1e-9);
    EXPECT_EQ(root.PHONE_NEXTGEN, c.tall);
    EXPECT_NEAR(root.zoneHeight("ZONING_SAFE_ZONE_NOTCH"), c.notch, 1e-9);

    // The bands stack from the notch down, and the table band sits on the bottom band.
    const double H = c.height;
    EXPECT_NEAR(root.zoneY("ZONING_HUD_AP_FREEBAR"), c.notch, 1e-9);
    EXPECT_NEAR(root.zoneY("ZONING_BOARD"), c.notch + root.zoneHeight("ZONING_HUD_AP_FREEBAR"), 1e-9);
    EXPECT_NEAR(root.zoneY("ZONING_DECK"), root.zoneY("ZONING_BOARD") + root.zoneHeight("ZONING_BOARD"),
                1e-9);
    EXPECT_NEAR(root.zoneY("ZONING_BOOSTERS_BOTTOM") + root.zoneHeight("ZONING_BOOSTERS_BOTTOM"), H, 1e-9);
    EXPECT_NEAR(root.zoneY("ZONING_VIMBLE_TABLE") + root.zoneHeight("ZONING_VIMBLE_TABLE"),
                root.zoneY("ZONING_BOOSTERS_BOTTOM"), 1e-9);
    EXPECT_NEAR(root.zoneY("ZONING_SAFE_AREA_BOTTOM"), H, 1e-9);
    for (const char* zone : GAME_root::kZoneGuides) EXPECT_FALSE(root.getChildByName(zone)->visible) << zone;

    // The loading screen's design frame is centred on the stage.
    Element* loading = root.getChildByName("popup_loading_screen");
    ASSERT_NE(loading, nullptr);
    EXPECT_NEAR(loading->x + 320 * root.DEVICE_RATIO, c.width / 2.0, 1e-6);
    EXPECT_NEAR(loading->y + 568 * root.DEVICE_RATIO, c.height / 2.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Stages, Layout,
                         ::testing::Values(LayoutCase{1080, 1920, 1920.0 / 1136, 1920.0 / 1136, false, 0},
                                           LayoutCase{360, 780, 640.0 / 1136, 780.0 / 1136, true, 60},
                                           LayoutCase{540, 1080, 1080.0 / 1136, 1080.0 / 1136, false, 0},
                                           LayoutCase{640, 1136, 1, 1, false, 0}));

TEST(LayoutResize, TallToRegularClearsTheNotchAndRefits) {
    GameHarness game({.width = 360, .height = 780});
    GAME_root& root = game.root();
    ASSERT_TRUE(root.PHONE_NEXTGEN);
    game.runtime().stage().resize(1080, 1920);
    EXPECT_FALSE(root.PHONE_NEXTGEN);
    EXPECT_NEAR(root.zoneHeight("ZONING_SAFE_ZONE_NOTCH"), 0, 1e-9);
    EXPECT_NEAR(root.DEVICE_RATIO, 1920.0 / 1136, 1e-9);
    Element* band = root.getChildByName("Tracing_module");
    EXPECT_NEAR(band->scaleX, root.DEVICE_RATIO, 1e-9);
    Element* loading = root.getChildByName("popup_loading_screen");
    EXPECT_NEAR(loading->scaleX, root.DEVICE_RATIO, 1e-9);
    EXPECT_NEAR(loading->x, (1080 - 640 * root.DEVICE_RATIO) / 2, 1e-9);
    Element* debug = root.getChildByName("Debug_stats_memory_fps");
    EXPECT_NEAR(debug->x, 1080 - debug->width(), 1e-9);
}

TEST(LayoutResize, TopBarBlocksFollowTheRules) {
    GameHarness game({.width = 360, .height = 780});
    GAME_root& root = game.root();
    // Stand-ins for the top bar: only their names and sizes matter to the layout.
    auto block = [&](const char* blockName, double w, double h) -> Element& {
        auto e = std::make_unique<Element>();
        e->name = blockName;
        e->graphics().beginFill(0xFFFFFF);
        e->graphics().drawRect(0, 0, w, h);
        return root.addChild(std::move(e));
    };
    Element& coins = block("BLOCK_HC_SC", 200, 40);
    Element& level = block("BLOCK_FREEBAR_LEVEL", 200, 20);
    Element& score = block("BLOCK_SCORE_AP", 100, 30);
    game.runtime().stage().resize(1080, 1920);
    const double m = (root.zoneY("ZONING_HUD_AP_FREEBAR") + root.zoneHeight("ZONING_HUD_AP_FREEBAR")) / 2;
    EXPECT_NEAR(coins.y, m - 40, 1e-9);
    EXPECT_NEAR(level.y, coins.y + 40, 1e-9);
    EXPECT_NEAR(score.y, 0, 1e-9) << "no notch and no tall-screen offset";

    game.runtime().stage().resize(360, 780);
    EXPECT_NEAR(score.y, 60 + 10 * root.DEVICE_RATIO, 1e-9);

    // Without the coin block nothing moves.
    root.removeChild(coins);
    game.runtime().settle();
    level.y = 5;
    game.runtime().stage().resize(1080, 1920);
    EXPECT_EQ(level.y, 5);
}

}  // namespace
}  // namespace vimble
