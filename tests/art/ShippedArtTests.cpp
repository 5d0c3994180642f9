// The art shipped with the game: it loads, every class builds, and the parts and origins the game
// relies on are where it expects them.
#include <gtest/gtest.h>

#include "runtime/display/TextField.hpp"
#include "tests/art/ShippedArt.hpp"

namespace vimble {
namespace {

using testing_art::shipped;

TEST(ShippedArt, EveryClassBuildsWithItsClassName) {
    ASSERT_FALSE(shipped().classNames().empty());
    for (const std::string& name : shipped().classNames()) {
        SCOPED_TRACE(name);
        auto e = shipped().build(name);
        EXPECT_EQ(e->className, name);
    }
}

TEST(ShippedArt, TheGameFindsItsTextParts) {
    struct Case {
        const char* className;
        const char* part;
    };
    for (Case c :
         {Case{"Tracing_module", "tracing"}, Case{"CLASS_big_woodbox_table", "tf_value_txt"},
          Case{"CLASS_mini_woodbox_deck", "tf_value_txt"}, Case{"HC_IAP_gauge", "coin_amount_txt"},
          Case{"Banderol_titles_iap", "title_txt"}, Case{"CELL_iap_bg_content", "title_txt"},
          Case{"BTN_iap_price", "price_txt"}, Case{"POPUP_purchased_iap", "UI_box/coin_amount_txt"},
          Case{"POPUP_circle_loader_screen", "msg_txt"}, Case{"popup_msg_IC_status", "txt_popupMessage"}}) {
        SCOPED_TRACE(c.className);
        auto e = shipped().build(c.className);
        EXPECT_NE(dynamic_cast<TextField*>(&requirePart(*e, c.part)), nullptr);
    }
}

TEST(ShippedArt, BoxesAndShadowsAreCentredOnTheirOrigin) {
    for (const char* name : {"CLASS_big_woodbox_table", "CLASS_mini_woodbox_deck", "SHADOW_big_woodbox",
                             "globall_sprite", "globall_sprite2", "globall_sprite3"}) {
        SCOPED_TRACE(name);
        Rect b = shipped().build(name)->getBounds(nullptr);
        EXPECT_NEAR(b.x + b.width / 2, 0, 1.0);
        EXPECT_NEAR(b.y + b.height / 2, 0, 6.0);  // a shadow may sit a little above its anchor
    }
    // A big box reads as big at the smallest phone size: about 150 design pixels.
    Rect big = shipped().build("CLASS_big_woodbox_table")->getBounds(nullptr);
    EXPECT_NEAR(big.width, 150, 6);
    EXPECT_NEAR(big.height, 150, 6);
}

TEST(ShippedArt, FullScreensFillTheDesignFrameFromTheOrigin) {
    // The design frame starts at the origin; a backdrop may bleed past it so tall and wide screens
    // show no border, but never leave any of the frame uncovered.
    for (const char* name :
         {"popup_splash_loading_screen", "BG_Splash_Screen_connect", "Popup_loading_BRANDING"}) {
        SCOPED_TRACE(name);
        Rect b = shipped().build(name)->getBounds(nullptr);
        EXPECT_LE(b.x, 0.01);
        EXPECT_LE(b.y, 0.01);
        EXPECT_GE(b.right(), 640 - 0.01);
        EXPECT_GE(b.bottom(), 1136 - 0.01);
    }
    Rect branding = shipped().build("Popup_loading_BRANDING")->getBounds(nullptr);
    EXPECT_NEAR(branding.width, 640, 0.01);
    EXPECT_NEAR(branding.height, 1136, 0.01);
}

TEST(ShippedArt, MessageBandIsARoundedBandWithItsTopLeftAtTheOrigin) {
    auto band = shipped().build("Tracing_module");
    Rect b = band->getBounds(nullptr);
    // The rim's stroke and the soft shadow spread a little past the band itself.
    EXPECT_NEAR(b.x, 0, 4);
    EXPECT_NEAR(b.y, 0, 3);
    EXPECT_NEAR(b.width, 560, 8);
    EXPECT_NEAR(b.height, 80, 12);
}

TEST(ShippedArt, ZoneGuidesAreInvisibleAndStackToTheDesignFrame) {
    // The five stacked bands fill 1136; the notch band is resized by the layout and the bottom safe
    // area lies below the stage.
    double stacked = 0;
    for (const char* name : {"ZONING_HUD_AP_FREEBAR", "ZONING_BOARD", "ZONING_DECK", "ZONING_VIMBLE_TABLE",
                             "ZONING_BOOSTERS_BOTTOM"}) {
        auto zone = shipped().build(name);
        EXPECT_FALSE(zone->visible) << name;
        EXPECT_NEAR(zone->getBounds(nullptr).y, 0, 0.01) << name;
        stacked += zone->height();
    }
    EXPECT_NEAR(stacked, 1136, 0.01);
    for (const char* name : {"ZONING_SAFE_ZONE_NOTCH", "ZONING_SAFE_AREA_BOTTOM"}) {
        auto zone = shipped().build(name);
        EXPECT_FALSE(zone->visible) << name;
        EXPECT_GT(zone->height(), 0) << name << " must have a height the layout can scale";
    }
}

TEST(ShippedArt, HolderIsHiddenAndContainerIsEmpty) {
    EXPECT_FALSE(shipped().build("Debug_stats_memory_fps")->visible);
    auto container = shipped().build("BOARD_CONTAINER");
    EXPECT_EQ(container->numChildren(), 0u);
    EXPECT_TRUE(container->graphics().empty());
}

}  // namespace
}  // namespace vimble
