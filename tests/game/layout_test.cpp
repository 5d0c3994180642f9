// The layout pass: one scale from the stage height, the tall-screen rule and the stacked zone guides.
#include <gtest/gtest.h>

#include "GameHarness.hpp"
#include "shell/EditorPlaced.hpp"

namespace vimble {
namespace {

using testing::GameHarness;

// Zone tops in stage pixels, top to bottom, and where the loading screen's design frame lands.
struct LayoutCase {
    int width, height;
    double ratio, ratioH;
    bool tall;
    double notch;
    double topBar, board, deck, table, boosters, safeBottom;
    double frameX, frameY;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ScaleAndZones) {
    const LayoutCase c = GetParam();
    GameHarness game({.width = c.width, .height = c.height});
    GAME_root& root = game.root();
    EXPECT_NEAR(root.DEVICE_RATIO, c.ratio, 1e-9);
    EXPECT_NEAR(root.DEVICE_RATIO_H, c.ratioH, 1e-9);
    EXPECT_EQ(root.PHONE_NEXTGEN, c.tall);
    EXPECT_NEAR(root.zoneHeight(Shell::Zone::Notch), c.notch, 1e-9);

    constexpr double px = 1e-3;
    EXPECT_NEAR(root.zoneY(Shell::Zone::Notch), 0, px);
    EXPECT_NEAR(root.zoneY(Shell::Zone::TopBar), c.topBar, px);
    EXPECT_NEAR(root.zoneY(Shell::Zone::Board), c.board, px);
    EXPECT_NEAR(root.zoneY(Shell::Zone::Deck), c.deck, px);
    EXPECT_NEAR(root.zoneY(Shell::Zone::Table), c.table, px);
    EXPECT_NEAR(root.zoneY(Shell::Zone::BoostersBottom), c.boosters, px);
    EXPECT_NEAR(root.zoneY(Shell::Zone::SafeAreaBottom), c.safeBottom, px);
    EXPECT_NEAR(root.zoneBottom(Shell::Zone::BoostersBottom), c.height, px)
        << "the bottom band ends the stage";
    for (const char* zone : kZoneGuides) EXPECT_FALSE(root.getChildByName(zone)->visible) << zone;

    Element* loading = root.getChildByName("popup_loading_screen");
    ASSERT_NE(loading, nullptr);
    EXPECT_NEAR(loading->x, c.frameX, px);
    EXPECT_NEAR(loading->y, c.frameY, px);
}

// The design frame is 640 x 1136 with bands of 120, 300, 116, 500 and 100 design pixels; a stage taller
// than 2:1 scales as a 16:9 stage of its width and gives the notch 60 pixels.
INSTANTIATE_TEST_SUITE_P(
    Stages, Layout,
    ::testing::Values(LayoutCase{1080, 1920, 1920.0 / 1136, 1920.0 / 1136, false, 0, 0, 202.8169, 709.8592,
                                 905.9155, 1750.9859, 1920, -0.8451, 0},
                      LayoutCase{360, 780, 640.0 / 1136, 780.0 / 1136, true, 60, 60, 142.3944, 348.3803,
                                 368.0282, 711.3380, 780, -0.2817, 70},
                      LayoutCase{540, 1080, 1080.0 / 1136, 1080.0 / 1136, false, 0, 0, 114.0845, 399.2958,
                                 509.5775, 984.9296, 1080, -34.2254, 0},
                      LayoutCase{640, 1136, 1, 1, false, 0, 0, 120, 420, 536, 1036, 1136, 0, 0}),
    [](const ::testing::TestParamInfo<LayoutCase>& stage) {
        return std::to_string(stage.param.width) + "x" + std::to_string(stage.param.height);
    });

TEST(LayoutResize, TallToRegularClearsTheNotchAndRefits) {
    GameHarness game({.width = 360, .height = 780});
    GAME_root& root = game.root();
    ASSERT_TRUE(root.PHONE_NEXTGEN);
    game.runtime().stage().resize(1080, 1920);
    EXPECT_FALSE(root.PHONE_NEXTGEN);
    EXPECT_NEAR(root.zoneHeight(Shell::Zone::Notch), 0, 1e-9);
    EXPECT_NEAR(root.DEVICE_RATIO, 1920.0 / 1136, 1e-9);
    Element* band = root.getChildByName("Tracing_module");
    EXPECT_NEAR(band->scaleX, root.DEVICE_RATIO, 1e-9);
    Element* loading = root.getChildByName("popup_loading_screen");
    EXPECT_NEAR(loading->scaleX, root.DEVICE_RATIO, 1e-9);
    EXPECT_NEAR(loading->x, (1080 - 640 * root.DEVICE_RATIO) / 2, 1e-9);
    Element* debug = root.getChildByName("Debug_stats_memory_fps");
    EXPECT_NEAR(debug->x, 1080 - debug->width(), 1e-9);
    EXPECT_NEAR(debug->y, 200, 1e-9);
    EXPECT_NEAR(debug->scaleX, 1.5, 1e-9);
}

TEST(LayoutResize, TopBarBlocksFollowTheRules) {
    GameHarness game({.width = 360, .height = 780});
    GAME_root& root = game.root();
    root.CONSTRUCT_BLOCK_HC_SC();
    root.CONSTRUCT_BLOCK_FREEBAR_LEVEL();
    root.CONSTRUCT_BLOCK_SCORE_AP();
    Element& coins = *root.getChildByName("BLOCK_HC_SC");
    Element& level = *root.getChildByName("BLOCK_FREEBAR_LEVEL");
    Element& score = *root.getChildByName("BLOCK_SCORE_AP");
    game.runtime().stage().resize(1080, 1920);
    const double m = (root.zoneY(Shell::Zone::TopBar) + root.zoneHeight(Shell::Zone::TopBar)) / 2;
    EXPECT_NEAR(coins.y, m - coins.height(), 1e-9);
    EXPECT_NEAR(level.y, coins.y + coins.height(), 1e-9);
    EXPECT_NEAR(score.y, 0, 1e-9) << "no notch and no tall-screen offset";

    game.runtime().stage().resize(360, 780);
    EXPECT_NEAR(score.y, 60 + 10 * root.DEVICE_RATIO, 1e-9);

    // Without the coin block the level gauge keeps its own rule's place.
    root.removeChild(coins);
    game.runtime().settle();
    game.runtime().stage().resize(1080, 1920);
    EXPECT_NEAR(level.y, 60 * root.DEVICE_RATIO, 1e-9);
}

}  // namespace
}  // namespace vimble
