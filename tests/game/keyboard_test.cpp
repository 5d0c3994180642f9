// The keyboard plays through the pointer's paths: arrows swipe the cross, Enter lifts the finger or
// presses the default button, Esc closes the frontmost popup.
#include <gtest/gtest.h>

#include "GameHarness.hpp"
#include "PlayerMoves.hpp"

namespace vimble {
namespace {

using namespace testing;

void key(GameHarness& g, Key k) {
    g.runtime().keyNow(k);
    g.backend().step();
}

// The arrows that spell an entry on the cross: Up, Right, Down, Left are boxes 0 to 3.
std::vector<Key> arrowsFor(GameHarness& g, const std::string& entry) {
    const Key arrows[] = {Key::Up, Key::Right, Key::Down, Key::Left};
    std::vector<Key> out;
    std::vector<bool> used(4, false);
    for (char ch : entry) {
        for (int n = 0; n < 4; ++n) {
            auto* box =
                dynamic_cast<CLASS_big_woodbox_table*>(g.find("THUMB_woodbox_big_" + std::to_string(n)));
            if (box && !used[n] && box->Value_num == std::string(1, ch)) {
                used[n] = true;
                out.push_back(arrows[n]);
                break;
            }
        }
    }
    return out;
}

std::unique_ptr<GameHarness> question() {
    auto game = std::make_unique<GameHarness>(GameOptions{.width = 360, .height = 780});
    passTermsScreen(*game);
    key(*game, Key::Enter);  // PLAY
    game->advance(kCountdown + kBoxesBuilt);
    EXPECT_TRUE(game->root().GLB_STEP_ACTION_PHASE) << "Enter on the menu starts a challenge";
    return game;
}

TEST(Keyboard, ArrowsAnswerAsASwipeWould) {
    auto game = question();
    GAME_root& root = game->root();
    const std::string answer = *root.GLB_GOOD_ANSWER_STR;
    const auto arrows = arrowsFor(*game, answer);
    ASSERT_EQ(arrows.size(), answer.size());
    for (Key k : arrows) key(*game, k);
    EXPECT_TRUE(root.myShape_stylus) << "the keyboard's finger draws its trail";
    key(*game, Key::Space);
    game->backend().step();
    EXPECT_EQ(root.GLB_SCORE_CHALLENGE, 15);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 3);

    // A wrong entry: one arrow onto a box that does not start the answer.
    game->advance(500 + kBoxesBuilt);
    const std::string next = *root.GLB_GOOD_ANSWER_STR;
    Key wrong = Key::Up;
    for (Key k : {Key::Up, Key::Right, Key::Down, Key::Left})
        if (arrowsFor(*game, next).front() != k) wrong = k;
    key(*game, wrong);
    key(*game, Key::Enter);
    game->backend().step();
    EXPECT_EQ(root.GLB_STAR_CHANCE, 2);
    EXPECT_EQ(root.GLB_SCORE_CHALLENGE, 15);
}

TEST(Keyboard, EscClosesEachPopupAsItsNoThanksWould) {
    auto game = question();
    GAME_root& root = game->root();
    loseAllStars(*game);
    ASSERT_NE(game->find("POPUP_OUT_OF_STARS"), nullptr);
    key(*game, Key::Left);  // the boxes lie under the popup: the arrows do nothing
    game->backend().step();
    EXPECT_FALSE(root.myShape_stylus);
    key(*game, Key::Escape);
    game->advance(kPanelsSettled);
    EXPECT_EQ(game->find("POPUP_OUT_OF_STARS"), nullptr);
    ASSERT_NE(game->find("POPUP_CHALLENGE_FINISH"), nullptr);
    key(*game, Key::Escape);
    game->advance(kPanelsSettled);
    EXPECT_EQ(game->find("POPUP_CHALLENGE_FINISH"), nullptr);
    EXPECT_TRUE(root.GLB_STEP_MAIN_MENU);
    key(*game, Key::Escape);  // on the main menu Esc does nothing
    game->advance(kPanelsSettled);
    EXPECT_TRUE(root.GLB_STEP_MAIN_MENU);
    EXPECT_NE(game->find("BTN_start_challenge"), nullptr);
}

TEST(Keyboard, TheTermsScreenTakesEnterForItsTermsAndEscForNo) {
    GameHarness game({.width = 360, .height = 780});
    game.advance(kBootDone);
    key(game, Key::Escape);  // the terms have no "no": nothing happens
    game.backend().step();
    ASSERT_NE(game.find("popup_terms_services_ftux"), nullptr);
    EXPECT_FALSE(game.find("popup_terms_services_ftux/popup_ads_consent_FTUX")->visible);
    key(game, Key::Enter);
    game.backend().step();
    EXPECT_TRUE(game.find("popup_terms_services_ftux/popup_ads_consent_FTUX")->visible);
    key(game, Key::Enter);  // consent has no default answer
    game.backend().step();
    ASSERT_NE(game.find("popup_terms_services_ftux"), nullptr);
    key(game, Key::Escape);  // declines
    game.advance(kPanelsSettled);
    EXPECT_EQ(game.find("popup_terms_services_ftux"), nullptr);
    EXPECT_FALSE(game.root().GLB_PERSONALIZED_ADS);
    EXPECT_TRUE(game.root().GLB_STEP_MAIN_MENU);
}

}  // namespace
}  // namespace vimble
