// Judging a swipe: a good answer scores and climbs the ladder, a wrong one costs a star chance; the
// gate that keeps answers and questions to play; experience and level.
#include <string>

#include "challenge/Challenge.hpp"
#include "challenge/FinishPopup.hpp"
#include "challenge/LevelGauge.hpp"
#include "challenge/OutOfStarsPopup.hpp"
#include "challenge/QuestionTimer.hpp"
#include "challenge/ScoreBlock.hpp"
#include "challenge/StarGauge.hpp"
#include "data/Data.hpp"

namespace vimble {

namespace {
constexpr std::int32_t kPointsPerGoodAnswer = 15;
constexpr Ms kNextQuestionAfter{500};
}  // namespace

bool Challenge::challengeInPlay() {
    // A popup on its way out still counts: its exit takes 0.2 s and nothing may land under it.
    return GLB_STEP_ACTION_PHASE && !find<POPUP_out_of_stars>() && !find<POPUP_challenge_finish>();
}

void Challenge::PLAYER_ANSWER_CHECKER() {
    if (!challengeInPlay()) return;
    std::string entry;
    for (const std::string& value : GLB_ARRAY_SLOT_VALUE_DECK) entry += value;
    auto* chrono = find<CHRONO_timer>();

    // Compared as text: "-" must come first for a negative answer.
    const bool good = entry == GLB_GOOD_ANSWER_STR.value_or("");
    runtime().platform().record({{"type", "answer"}, {"entry", entry}, {"good", good}});
    if (chrono) chrono->RESET_INIT_CHRONO_TIMER();
    if (!good) {
        // Wrong (or empty): the same question stays, with the timer back at full time.
        loseStarChance(false);
        return;
    }
    if (GLB_ITERATION_STEP_DIFFI_GEN > 0) {
        --GLB_ITERATION_STEP_DIFFI_GEN;
    } else {
        ++GLB_STEP_DIFFI_GENERAL;
        GLB_ITERATION_STEP_DIFFI_GEN = 3;
    }
    GLB_SCORE_CHALLENGE += kPointsPerGoodAnswer;
    INCREASE_STAR_AMOUNT();
    if (auto* score = find<BLOCK_score_ap>()) {
        score->showScore(GLB_SCORE_CHALLENGE);
        score->BOUNCE();
    }
    CONSTRUCT_GOOD_ANSWER_ANIM();
    motion().delayedCall(kNextQuestionAfter, "CHALLENGE_LAUNCHER", [this] { CHALLENGE_LAUNCHER(); });
}

void Challenge::loseStarChance(bool replaceQuestion) {
    --GLB_STAR_CHANCE;
    if (auto* stars = find<BLOCK_STAR_CHANCE_gauge>()) stars->UPDATE_DISPLAY_STAR_CHANCE();
    if (GLB_STAR_CHANCE <= 0)
        OUT_Of_STAR();
    else if (replaceQuestion)
        motion().delayedCall(kNextQuestionAfter, "CHALLENGE_LAUNCHER", [this] { CHALLENGE_LAUNCHER(); });
    CONSTRUCT_BAD_ANSWER_ANIM();
}

void Challenge::INCREASE_STAR_AMOUNT() {
    // Measured against the level before this award; it stays so until the next award.
    GLB_XP_MAX_REACH = data().GLB_GENERAL_LEVEL_PLAYER * 10;
    data().gainExperience(GLB_XP_TO_GIVE);
    UPDATE_DISPLAY_LVL();
    if (data().GLB_XP_AMOUNT >= GLB_XP_MAX_REACH) LEVEL_UP_PROCESS();
}

void Challenge::LEVEL_UP_PROCESS() {
    data().levelUp();
    UPDATE_DISPLAY_LVL();
}

void Challenge::UPDATE_DISPLAY_LVL() {
    if (auto* level = find<BLOCK_FREEBAR_level>()) level->UPDATE_GAUGE_POSING();
}

void Challenge::OUT_Of_STAR() {
    // A finger still on a box is not judged under the popup: its swipe and its trail end here.
    endSwipeUnjudged();
    dropPreparedLostStar();
    CONSTRUCT_POPUP_OUT_OF_STARS();
    if (auto* chrono = find<CHRONO_timer>()) chrono->STOP_CHRONO();
}

}  // namespace vimble
