// What the main menu opens is painted while it idles: the shop and PLAY show without drawing their
// largest pictures, and the copies that made that possible are found by no look-up of the game.
// Likewise the consent panel behind the terms, the deck's small boxes, which a swipe shows one
// by one, the next question's big boxes at the tilts they will get, the lost star's circle and the
// loading circle of a continue.
#include <gtest/gtest.h>

#include <set>

#include "PlayerMoves.hpp"
#include "TableScene.hpp"
#include "challenge/AnswerDeck.hpp"
#include "runtime/extensions/SimulatedBilling.hpp"
#include "runtime/extensions/SimulatedDevice.hpp"

namespace vimble::testing {
namespace {

// Every frame drawn, as the window draws them; the pictures drawn in the last one.
class DrawnFrames {
public:
    explicit DrawnFrames(GameHarness& game) : game_(game) {}
    void run(int ms) {
        for (Ms until = game_.backend().now() + Ms{ms}; game_.backend().now() < until;) step();
    }
    std::set<std::string> step() {
        game_.backend().step();
        game_.backend().frameList();
        const auto& names = game_.backend().renderer().rasterStatsLastBuild().names;
        return {names.begin(), names.end()};
    }
    // A press and release on the element, and the frame that follows.
    std::set<std::string> tap(const std::string& path) {
        game_.tap(path);
        return step();
    }

private:
    GameHarness& game_;
};

bool drawsAnyOf(const std::set<std::string>& drawn, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (drawn.count(n)) return true;
    return false;
}

// Through the terms to the main menu, every frame drawn, and PLAY pressed.
void pressPlayOnAFirstStart(GameHarness& game, DrawnFrames& frames) {
    frames.run(kBootDone);
    game.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
    frames.run(300);
    game.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso");
    frames.run(kPanelsSettled);
    frames.tap("BTN_start_challenge");
}

TEST(ComingScreens, TheShopAndPlayShowWithoutDrawingTheirLargestPictures) {
    GameHarness game({.width = 540, .height = 960});
    DrawnFrames frames(game);
    frames.run(kBootDone);
    std::set<std::string> consent =
        frames.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
    EXPECT_FALSE(
        drawsAnyOf(consent, {"popup_ads_consent_FTUX", "btn_agree_ads_perso", "btn_decline_ads_perso"}))
        << "the consent panel waits painted behind the terms";
    frames.run(300);
    game.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso");
    frames.run(kPanelsSettled);
    EXPECT_EQ(game.find("POPUP_IAP"), nullptr) << "the shop's copy is no shop";
    EXPECT_EQ(game.find("BLACK_BOARD"), nullptr) << "nor is the challenge's a challenge";

    std::set<std::string> shop = frames.tap("BLOCK_HC_SC/BTN_iap");
    ASSERT_NE(game.find("POPUP_IAP"), nullptr);
    EXPECT_FALSE(drawsAnyOf(shop, {"header_shop_iap", "cell_iap_bg_content0", "cell_iap_bg_content5",
                                   "Cell_tumb_iap0", "BANDEROL_title1"}));
    frames.run(kPanelsSettled);
    frames.tap("POPUP_IAP/Btn_collection_Close");
    frames.run(kPanelsSettled);

    std::set<std::string> play = frames.tap("BTN_start_challenge");
    ASSERT_NE(game.find("BLACK_BOARD"), nullptr);
    EXPECT_FALSE(
        drawsAnyOf(play, {"BG_BOARD_n_DECK", "SPRITE_VIMBLE_TABLE", "BLACK_BOARD", "SHADOW_BLACKBOARD"}));
    EXPECT_EQ(game.find("COMING_CHALLENGE"), nullptr) << "dropped with PLAY";
    EXPECT_EQ(game.find("COMING_SHOP"), nullptr) << "no shop during a challenge";
}

// While the store asks the player to pay, the confirmation's rays (cut by a rounded mask, so
// painted on the game's thread) are painted in a copy: the delivery's frame takes them over.
TEST(ComingScreens, APurchaseConfirmationShowsTheRaysPaintedWhileTheStoreAsked) {
    GameHarness game({.width = 540, .height = 960, .platform = "AND-test"});
    DrawnFrames frames(game);
    passTermsScreen(game);
    SimulatedBilling& billing = game.runtime().extensions().simulated()->simulatedBilling();
    ASSERT_EQ(billing.answerInit({kBillingOk, ""}, std::nullopt), "");
    frames.tap("BLOCK_HC_SC/BTN_iap");
    frames.run(kPanelsSettled);

    std::set<std::string> asked = frames.tap("POPUP_IAP/draggerY_2/btn_iap_price0");
    EXPECT_TRUE(asked.count("rays")) << "painted as the store's sheet shows";
    EXPECT_EQ(game.find("popup_purchased_iap"), nullptr) << "the copy is no confirmation";
    frames.run(100);
    ASSERT_EQ(billing.answerPayment(
                  {kBillingOk, PurchaseRecord{"id_iap_hc_value1", "t1", BillingType::Consumable}, "", false}),
              "");
    std::set<std::string> delivered = frames.step();
    ASSERT_NE(game.find("popup_purchased_iap"), nullptr);
    EXPECT_FALSE(delivered.count("rays"));
    EXPECT_EQ(game.find("COMING_PURCHASE_CONFIRMATION"), nullptr) << "dropped as the popup is built";
}

// The countdown's panel is painted ahead as each beat pops it, the first while it rises, the others
// as the beat before settles: every beat pops without drawing the disc, the panel or their words at
// twice their size.
TEST(ComingScreens, TheCountdownsBeatsPopWithoutDrawingTheirDiscOrPanel) {
    GameHarness game({.width = 540, .height = 960});
    DrawnFrames frames(game);
    pressPlayOnAFirstStart(game, frames);
    frames.run(400);
    for (int beat = 0; beat < 3; ++beat) {
        SCOPED_TRACE(beat);
        std::set<std::string> drawn;
        // The end of the frames before, the pop and its first tenth of a second (averaged down
        // later, as it settles).
        for (Ms until = game.backend().now() + Ms{200}; game.backend().now() < until;)
            drawn.merge(frames.step());
        ASSERT_NE(game.find("POPUP_STARTING_BLOCK"), nullptr);
        EXPECT_FALSE(drawsAnyOf(drawn, {"NUM_3", "NUM_2", "NUM_1", "UI_box", "TextField"}))
            << ::testing::PrintToString(drawn);
        frames.run(500);  // to the next beat's
    }
}

// The deck's small boxes are painted ahead in their slots: a box entered mid-swipe draws its value
// alone, not its wood.
TEST(ComingScreens, ASwipeEntersBoxesWithoutDrawingTheDecksSmallBoxes) {
    GameHarness game({.width = 540, .height = 960});
    DrawnFrames frames(game);
    pressPlayOnAFirstStart(game, frames);
    frames.run(kCountdown + kBoxesBuilt);

    for (int entered = 0; entered < 2; ++entered) {
        Point at = centreOf(game, "THUMB_woodbox_big_" + std::to_string(entered));
        entered == 0 ? game.press(at.x, at.y) : game.move(at.x, at.y);
        std::set<std::string> drawn = frames.step();
        ASSERT_NE(game.find(std::string(BLOCK_deck::kInstanceName) + "/" +
                            CLASS_mini_woodbox_deck::instanceName(entered)),
                  nullptr);
        EXPECT_FALSE(drawn.count(CLASS_mini_woodbox_deck::instanceName(entered))) << "box " << entered;
    }
}

// A new question's boxes and shadows take the pictures of copies painted at their tilts while the
// boxes were on their way, also when something else drew from the random source in between (a
// firefly cluster); looking the tilts up draws nothing the game would not have drawn.
TEST(ComingScreens, ANewQuestionDrawsItsValuesAlone) {
    for (bool drawInBetween : {false, true}) {
        TableScene t({.width = 540, .height = 960});
        DrawnFrames frames(t.game);
        frames.run(100);
        Random untouched = t.game.runtime().random();
        t.root.PROCESS_CONSTRUCT_WOOD_BOX_PLATE();
        Random after = t.game.runtime().random();
        ASSERT_EQ(after.next(), untouched.next()) << "no tilt drawn yet";
        std::set<std::string> drawn;
        for (int frame = 0; frame < 30 && !t.box(0); ++frame) {
            if (drawInBetween && frame == 4) t.game.runtime().random().next();
            drawn = frames.step();
        }
        ASSERT_NE(t.box(0), nullptr);
        for (int n = 0; n < 4; ++n) {
            EXPECT_FALSE(drawn.count(CLASS_big_woodbox_table::instanceName(n))) << n << " " << drawInBetween;
            EXPECT_FALSE(drawn.count("SHADOW_BIG_WOODBOX" + std::to_string(n))) << n << " " << drawInBetween;
        }
        EXPECT_EQ(t.game.find("COMING_WOODBOXES"), nullptr) << "dropped as the boxes come";
    }
}

// The loading circle over a continue's video is painted while the out-of-stars popup waits: asking
// for the video draws the circle's text alone.
TEST(ComingScreens, AContinueShowsTheLoadingCircleDrawingItsTextAlone) {
    GameHarness game({.width = 540, .height = 960, .platform = "AND-test"});
    DrawnFrames frames(game);
    passTermsScreen(game);
    game.root().I_C = true;
    startChallenge(game);
    loseAllStars(game);
    frames.run(kPanelsSettled);
    std::set<std::string> drawn = frames.tap("POPUP_OUT_OF_STARS/UI_box/btn_continue");
    ASSERT_NE(game.find("popup_circle_loader_screen"), nullptr);
    EXPECT_FALSE(drawsAnyOf(drawn, {"disc", "arc"}));
    EXPECT_EQ(game.find("COMING_LOADING_CIRCLE"), nullptr) << "dropped as the circle shows";
}

// The lost star's circle and star are painted while a question is posed: the first star lost, and
// one lost long after it (the pool has let the last burst's pictures go), draw neither.
TEST(ComingScreens, LosingAStarDrawsNeitherItsCircleNorItsStar) {
    GameHarness game({.width = 540, .height = 960});
    DrawnFrames frames(game);
    passTermsScreen(game);
    frames.tap("BTN_start_challenge");
    frames.run(kCountdown + kBoxesBuilt + 500);
    for (int lost = 1; lost <= 2; ++lost) {
        Point c = centreOf(game, "THUMB_woodbox_big_0");
        game.press(c.x, c.y);
        game.release(c.x, c.y);
        std::set<std::string> drawn = frames.step();
        ASSERT_EQ(game.root().GLB_STAR_CHANCE, 3 - lost);
        EXPECT_FALSE(drawsAnyOf(drawn, {"Circle_anim", "STAR"})) << "star lost " << lost;
        frames.run(3000);
    }
}

}  // namespace
}  // namespace vimble::testing
