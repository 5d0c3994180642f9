// Judging a swipe: a good answer scores and climbs the ladder, a wrong one costs a star chance; experience
// and level.
#include <string>

#include "challenge/LevelGauge.hpp"
#include "challenge/QuestionTimer.hpp"
#include "challenge/ScoreBlock.hpp"
#include "challenge/StarGauge.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr std::int32_t kPointsPerGoodAnswer = 15;
constexpr Ms kNextQuestionAfter{500};
}  // namespace

void GAME_root::PLAYER_ANSWER_CHECKER() {
    std::string entry;
    for (const std::string& value : GLB_ARRAY_SLOT_VALUE_DECK) entry += value;
    auto* chrono = dynamic_cast<CHRONO_timer*>(getChildByName("CHRONO_TIMER"));

    // Compared as text: "-" must come first for a negative answer.
    const bool good = entry == GLB_GOOD_ANSWER_STR.value_or("");
    runtime_.platform().record({{"type", "answer"}, {"entry", entry}, {"good", good}});
    if (good) {
        if (GLB_ITERATION_STEP_DIFFI_GEN > 0) {
            --GLB_ITERATION_STEP_DIFFI_GEN;
        } else {
            ++GLB_STEP_DIFFI_GENERAL;
            GLB_ITERATION_STEP_DIFFI_GEN = 3;
        }
        if (chrono) chrono->RESET_INIT_CHRONO_TIMER();
        GLB_SCORE_CHALLENGE += kPointsPerGoodAnswer;
        INCREASE_STAR_AMOUNT();
        if (auto* score = dynamic_cast<BLOCK_score_ap*>(getChildByName("BLOCK_SCORE_AP"))) {
            if (auto* text = dynamic_cast<TextField*>(score->findByPath("tf_score_amount_txt")))
                text->setText(std::to_string(GLB_SCORE_CHALLENGE));
            score->BOUNCE();
        }
        CONSTRUCT_GOOD_ANSWER_ANIM();
        motion().delayedCall(kNextQuestionAfter, "CHALLENGE_LAUNCHER", [this] { CHALLENGE_LAUNCHER(); });
        return;
    }

    // Wrong (or empty): the same question stays, with the timer back at full time.
    if (chrono) chrono->RESET_INIT_CHRONO_TIMER();
    --GLB_STAR_CHANCE;
    if (auto* stars = dynamic_cast<BLOCK_STAR_CHANCE_gauge*>(getChildByName("BLOCK_STAR_CHANCE_GAUGE")))
        stars->UPDATE_DISPLAY_STAR_CHANCE();
    if (GLB_STAR_CHANCE <= 0) OUT_Of_STAR();
    CONSTRUCT_BAD_ANSWER_ANIM();
}

void GAME_root::INCREASE_STAR_AMOUNT() {
    // Measured against the level before this award; it stays so until the next award.
    GLB_XP_MAX_REACH = GLB_GENERAL_LEVEL_PLAYER * 10;
    GLB_XP_AMOUNT += GLB_XP_TO_GIVE;
    UPDATE_DISPLAY_LVL();
    if (GLB_XP_AMOUNT >= GLB_XP_MAX_REACH) LEVEL_UP_PROCESS();
}

void GAME_root::LEVEL_UP_PROCESS() {
    ++GLB_GENERAL_LEVEL_PLAYER;
    GLB_XP_AMOUNT = 0;
    UPDATE_DISPLAY_LVL();
}

void GAME_root::UPDATE_DISPLAY_LVL() {
    if (auto* level = dynamic_cast<BLOCK_FREEBAR_level*>(getChildByName("BLOCK_FREEBAR_LEVEL")))
        level->UPDATE_GAUGE_POSING();
}

void GAME_root::OUT_Of_STAR() {
    CONSTRUCT_POPUP_OUT_OF_STARS();
    if (auto* chrono = dynamic_cast<CHRONO_timer*>(getChildByName("CHRONO_TIMER"))) chrono->STOP_CHRONO();
}

}  // namespace vimble
