// Play stops while the out-of-stars or finish popup is up or coming up: no swipe is judged under it,
// no question lands under it, and nothing the challenge builds comes in front of it.
#include <gtest/gtest.h>

#include "GameHarness.hpp"
#include "PlayerMoves.hpp"

namespace vimble {
namespace {

using namespace testing;

std::unique_ptr<GameHarness> questionOnLastStar() {
    auto game = std::make_unique<GameHarness>(GameOptions{.width = 360, .height = 780});
    passTermsScreen(*game);
    startChallenge(*game);
    answerEmpty(*game);
    answerEmpty(*game);
    game->advance(kPanelsSettled);
    EXPECT_EQ(game->root().GLB_STAR_CHANCE, 1);
    game->backend().platform().takeEvents();
    return game;
}

int countOfType(const std::vector<nlohmann::json>& events, const char* type) {
    int n = 0;
    for (const auto& e : events) n += e["type"] == type;
    return n;
}

// A finger on the boxes when the last star times out: its release, right or wrong, is not judged.
TEST(PlayBehindPopups, AFingerStillDownWhenTheLastStarTimesOutIsNotJudged) {
    for (bool rightEntry : {false, true}) {
        SCOPED_TRACE(rightEntry ? "the right answer entered" : "a wrong entry");
        auto game = questionOnLastStar();
        GAME_root& root = game->root();
        // The clock restarted at the last loss; the press comes 2 s before it runs out.
        game->advance(kQuestionTime - kPanelsSettled - 2000);
        ASSERT_EQ(root.GLB_STAR_CHANCE, 1);
        const std::string answer = *root.GLB_GOOD_ANSWER_STR;
        // Press on the first box of the entry and hold, moving through the rest.
        std::vector<std::string> entry;
        for (char ch : rightEntry ? answer : std::string(1, answer[0] == '9' ? '1' : '9'))
            entry.emplace_back(1, ch);
        Point last{};
        bool pressed = false;
        std::vector<bool> used(4, false);
        for (const std::string& ch : entry) {
            for (int n = 0; n < 4; ++n) {
                auto* box = dynamic_cast<CLASS_big_woodbox_table*>(
                    game->find("THUMB_woodbox_big_" + std::to_string(n)));
                if (!box || used[n] || box->Value_num != ch) continue;
                used[n] = true;
                last = centreOf(*game, "THUMB_woodbox_big_" + std::to_string(n));
                pressed ? game->move(last.x, last.y) : game->press(last.x, last.y);
                pressed = true;
                game->backend().step();
                break;
            }
        }
        if (!pressed) {  // no box shows that digit: any box will do for a wrong entry
            last = centreOf(*game, "THUMB_woodbox_big_0");
            game->press(last.x, last.y);
            game->backend().step();
        }
        game->advance(2500);  // the timeout takes the last star with the finger still down
        ASSERT_EQ(root.GLB_STAR_CHANCE, 0);
        ASSERT_NE(game->find("POPUP_OUT_OF_STARS"), nullptr);
        EXPECT_FALSE(root.myShape_stylus) << "the trail goes when the popup opens";

        game->release(last.x, last.y);
        game->advance(2 * kQuestionTime);
        EXPECT_EQ(root.GLB_STAR_CHANCE, 0) << "no star lost behind the popup";
        EXPECT_EQ(root.GLB_SCORE_CHALLENGE, 0) << "no score behind the popup";
        EXPECT_EQ(countOfType(game->backend().platform().takeEvents(), "answer"), 0);
    }
}

// A good answer on the last chance, a miss within half a second, then "No thanks": the question the
// good answer called for never lands, and the finish popup stays in front of the whole challenge.
TEST(PlayBehindPopups, NoQuestionLandsOnceTheChallengeHasEnded) {
    auto game = questionOnLastStar();
    GAME_root& root = game->root();
    swipe(*game, *root.GLB_GOOD_ANSWER_STR);
    game->advance(100);
    answerEmpty(*game);
    ASSERT_EQ(root.GLB_STAR_CHANCE, 0);
    game->advance(kPanelsSettled);
    game->tap("POPUP_OUT_OF_STARS/UI_box/btn_quit");
    game->advance(kPanelsSettled);
    ASSERT_NE(game->find("POPUP_CHALLENGE_FINISH"), nullptr);
    EXPECT_EQ(countOfType(game->backend().platform().takeEvents(), "question"), 0);

    const auto names = game->childNames();
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    for (const char* play : {"BLACK_BOARD", "CHRONO_TIMER", "BLOCK_SCORE_AP", "BLOCK_STAR_CHANCE_GAUGE",
                             "THUMB_woodbox_big_0", "THUMB_woodbox_big_3"})
        EXPECT_LT(at(play), at("POPUP_CHALLENGE_FINISH")) << play << " stays behind the finish popup";

    // Swiping where the boxes lie reaches only the popup's backdrop.
    answerEmpty(*game);
    game->advance(kPanelsSettled);
    EXPECT_EQ(root.GLB_SCORE_CHALLENGE, 15);
    EXPECT_EQ(root.GLB_STAR_CHANCE, 0);
    EXPECT_EQ(textOf(*game, "POPUP_CHALLENGE_FINISH/UI_box/tf_score_amount_txt"), "15");
}

}  // namespace
}  // namespace vimble
