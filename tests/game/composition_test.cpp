// Screen composition: the layering pass, construct-or-reorder, the challenge teardown and the bounce.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameHarness.hpp"
#include "challenge/AnswerDeck.hpp"
#include "challenge/LevelGauge.hpp"
#include "challenge/OutOfStarsPopup.hpp"
#include "challenge/Pictures.hpp"
#include "challenge/QuestionTimer.hpp"
#include "challenge/ScoreBlock.hpp"
#include "challenge/StarGauge.hpp"
#include "challenge/StartingBlock.hpp"
#include "challenge/TopBar.hpp"
#include "monetisation/ShopPopup.hpp"
#include "presentation/TermsScreen.hpp"
#include "services/ConnectivityNotices.hpp"
#include "shell/EditorPlaced.hpp"
#include "shell/GameElement.hpp"

namespace vimble {
namespace {

using testing::GameHarness;

// A plain named element on the root, standing in for a screen element.
Element& addNamed(GAME_root& root, const std::string& name, bool visible = true) {
    auto e = std::make_unique<Element>();
    e->name = name;
    e->visible = visible;
    return root.addChild(std::move(e));
}

std::vector<std::string> tail(const std::vector<std::string>& all, size_t n) {
    return {all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end()};
}

const std::vector<std::string> kAlwaysPresentOrder = {
    "BOARD_CONTAINER",        "Debug_stats_memory_fps",
    "ZONING_SAFE_ZONE_NOTCH", "ZONING_HUD_AP_FREEBAR",
    "ZONING_BOARD",           "ZONING_DECK",
    "ZONING_BOOSTERS_BOTTOM", "ZONING_SAFE_AREA_BOTTOM",
    "ZONING_VIMBLE_TABLE",
};

TEST(Layering, PassWithOnlyTheEditorPlacedChildren) {
    GameHarness game;
    GAME_root& root = game.root();
    addNamed(root, "BLOCK_DECK");
    root.Make_sure_UI_layers_well_ordered();
    EXPECT_EQ(tail(game.childNames(), kAlwaysPresentOrder.size()), kAlwaysPresentOrder);
    EXPECT_FALSE(root.getChildByName("Debug_stats_memory_fps")->visible);
    for (const char* zone : kZoneGuides) EXPECT_FALSE(root.getChildByName(zone)->visible);
}

TEST(Layering, ListedElementsComeForwardInOrderAndShow) {
    GameHarness game({.launch = false});
    GAME_root& root = game.root();
    root.firstLayoutPass();
    // Built in the wrong order, some hidden, with unlisted ones on top.
    root.CONSTRUCT_POPUP_OUT_OF_STARS();
    root.CONSTRUCT_BLACK_BOARD();
    root.CONSTRUCT_BLOCK_HC_SC();
    root.CONSTRUCT_TERMS_SERVICES_FTUX();
    root.CONSTRUCT_POPUP_CHALLENGE_FINISH();
    root.CONSTRUCT_BTN_START_AP();
    addNamed(root, "popup_loading_screen");
    root.getChildByName("POPUP_OUT_OF_STARS")->visible = false;
    root.getChildByName("BLOCK_HC_SC")->visible = false;
    root.Make_sure_UI_layers_well_ordered();

    std::vector<std::string> expected = {
        "popup_terms_services_ftux", "BOARD_CONTAINER", "BLOCK_HC_SC",
        "SHADOW_BLACKBOARD",         "BLACK_BOARD",     "POPUP_OUT_OF_STARS"};
    std::vector<std::string> names = game.childNames();
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_LT(at(expected[i - 1]), at(expected[i])) << expected[i];
    // The debug holder and the zone guides close the order.
    EXPECT_EQ(tail(names, 8), tail(kAlwaysPresentOrder, 8));
    EXPECT_EQ(at("POPUP_OUT_OF_STARS") + 1, at("Debug_stats_memory_fps"));
    for (const char* unlisted : {"POPUP_CHALLENGE_FINISH", "BTN_start_challenge", "popup_loading_screen"})
        EXPECT_LT(at(unlisted), at("popup_terms_services_ftux"))
            << unlisted << " stays behind every listed element";
    EXPECT_TRUE(root.getChildByName("POPUP_OUT_OF_STARS")->visible);
    EXPECT_TRUE(root.getChildByName("BLOCK_HC_SC")->visible);
}

// Every layer at once, built front to back and hidden: the pass puts each in its place, back to
// front, and shows it; the editor-placed layers keep their own visibility.
TEST(Layering, EveryLayerTakesItsPlaceInTheWholeOrder) {
    GameHarness game({.launch = false});
    GAME_root& root = game.root();
    root.firstLayoutPass();
    std::vector<GameElement*> built;
    [&]<class... T>() {
        (built.push_back(&root.addNamed(std::make_unique<T>(root), T::kInstanceName)), ...);
    }.
    operator()<POPUP_out_of_stars, popup_IC_notifier, POPUP_starting_block, CHRONO_timer,
               SPRITE_BOARD_style_v1, SHADOW_black_board, BLOCK_score_ap, BLOCK_STAR_CHANCE_gauge,
               BLOCK_FREEBAR_level, BLOCK_hc_sc, POPUP_iap, BG_freebar_top_gradient,
               POPUP_terms_services_ftux>();
    addNamed(root, "BLOCK_DECK");
    for (GameElement* e : built) e->visible = false;
    root.Make_sure_UI_layers_well_ordered();

    std::vector<std::string> expected = {
        "popup_terms_services_ftux",
        "BOARD_CONTAINER",
        "BG_FREEBAR_TOP_GRADIENT",
        "POPUP_IAP",
        "BLOCK_HC_SC",
        "BLOCK_FREEBAR_LEVEL",
        "BLOCK_STAR_CHANCE_GAUGE",
        "BLOCK_SCORE_AP",
        "SHADOW_BLACKBOARD",
        "BLACK_BOARD",
        "CHRONO_TIMER",
        "POPUP_STARTING_BLOCK",
        "popup_IC_btn_notifier",
        "POPUP_OUT_OF_STARS",
    };
    expected.insert(expected.end(), kAlwaysPresentOrder.begin() + 1, kAlwaysPresentOrder.end());
    const std::vector<std::string> names = game.childNames();
    EXPECT_EQ(tail(names, expected.size()), expected);
    EXPECT_EQ(std::find(names.begin(), names.end(), "BLOCK_DECK") - names.begin(),
              static_cast<std::ptrdiff_t>(names.size() - expected.size() - 1))
        << "an element of no layer stays behind them";
    for (GameElement* e : built) EXPECT_TRUE(e->visible) << e->name;
    EXPECT_FALSE(root.getChildByName("Debug_stats_memory_fps")->visible);
}

TEST(Layering, ConstructingAPresentNameCreatesNothing) {
    GameHarness game;
    GAME_root& root = game.root();
    const size_t before = root.numChildren();
    root.Launch_Main_loading_screen();  // present since the launch: "nothing"
    EXPECT_EQ(root.numChildren(), before);

    // A reordering constructor lifts the listed elements when its name is present.
    root.CONSTRUCT_BLOCK_HC_SC();
    root.CONSTRUCT_TERMS_SERVICES_FTUX();
    root.CONSTRUCT_BLOCK_DECK();
    root.CONSTRUCT_TERMS_SERVICES_FTUX();
    std::vector<std::string> names = game.childNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "popup_terms_services_ftux"), 1);
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("BLOCK_DECK"), at("popup_terms_services_ftux"));
    EXPECT_LT(at("popup_terms_services_ftux"), at("BLOCK_HC_SC"));
}

TEST(Teardown, RemovesWhatIsPresentAndSkipsTheRest) {
    GameHarness game({.launch = false});
    GAME_root& root = game.root();
    root.firstLayoutPass();
    root.CONSTRUCT_BLACK_BOARD();
    root.CONSTRUCT_WOOD_BOX_PLATE(0);
    root.CONSTRUCT_WOOD_BOX_PLATE(3);
    root.CONSTRUCT_BLOCK_HC_SC();
    root.CONSTRUCT_BG_FREEBAR_TOP_GRADIENT();
    addNamed(root, "popup_loading_screen");
    root.REMOVE_ALL_ACTION_PHASE();
    game.runtime().settle();
    for (const char* gone : {"BLACK_BOARD", "SHADOW_BLACKBOARD", "THUMB_woodbox_big_0", "SHADOW_BIG_WOODBOX0",
                             "THUMB_woodbox_big_3", "SHADOW_BIG_WOODBOX3"})
        EXPECT_EQ(root.getChildByName(gone), nullptr) << gone;
    for (const char* kept : {"BLOCK_HC_SC", "BG_FREEBAR_TOP_GRADIENT", "popup_loading_screen"})
        EXPECT_NE(root.getChildByName(kept), nullptr) << kept;
}

TEST(Lookup, FindsByTypeAndRequireNamesWhatIsMissing) {
    GameHarness game({.launch = false});
    GAME_root& root = game.root();
    EXPECT_EQ(root.find<BLOCK_deck>(), nullptr);
    try {
        root.require<BLOCK_deck>();
        ADD_FAILURE() << "a missing element must not be found";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("BLOCK_DECK"), std::string::npos) << e.what();
    }
    root.CONSTRUCT_BLOCK_DECK();
    EXPECT_EQ(&root.require<BLOCK_deck>(), root.getChildByName("BLOCK_DECK"));
    // A plain element under the name is not the kind asked for.
    root.removeChild(root.require<BLOCK_deck>());
    addNamed(root, "BLOCK_DECK");
    EXPECT_EQ(root.find<BLOCK_deck>(), nullptr);
}

TEST(Bounce, ScaleDipsAndReturnsInAFifthOfASecond) {
    GameHarness game;
    Element& button = addNamed(game.root(), "button");
    game.root().Bounce_motion_effect(button);
    EXPECT_EQ(button.scaleX, 0.8);
    EXPECT_EQ(button.scaleY, 0.8);
    game.advance(100);
    EXPECT_GT(button.scaleX, 0.8);
    EXPECT_LT(button.scaleX, 1.0);
    game.advance(100);
    EXPECT_EQ(button.scaleX, 1.0);
    EXPECT_EQ(button.scaleY, 1.0);
}

}  // namespace
}  // namespace vimble
