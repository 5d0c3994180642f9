// The challenge's face: questions and the ladder, the cross table and the swipe, judging, the
// challenge screens and the main menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "challenge/ChallengeRecord.hpp"
#include "shell/GameRoot.hpp"

namespace vimble {

class CLASS_big_woodbox_table;

class Challenge : public virtual GameRoot, public ChallengeRecord {
public:
    // --- questions (challenge/Equations.cpp)
    void INIT_EQUATION_SELECTOR();
    void CHALLENGE_LAUNCHER();
    void CALCULATE_EQUATION_TYPE_RANGE();
    void CALCULATE_VALUE_NUMBER_RANGE_FOR_EQUATION(std::int32_t iteration);
    std::string EQUATION_TYPE_CREATION(std::int32_t type);
    void SHUFFLE_ARRAY(std::vector<std::string>& list);
    void DISPLAY_EQUATION_ON_BLACK_BOARD(const std::string& text);

    // --- cross table and swipe (challenge/CrossTable.cpp, AnswerDeck.cpp, Swipe.cpp, FingerTrail.cpp)
    void CONSTRUCT_SPRITE_ZONE_PLATE();
    void PROCESS_CONSTRUCT_WOOD_BOX_PLATE();
    void CONSTRUCT_WOOD_BOX_PLATE(std::int32_t index);
    void CONSTRUCT_BLOCK_DECK();
    void INIT_HITTEST_VIMBLETABLE_CHECKER();
    void STOP_HITTEST_VIMBLETABLE_CHECKER();
    void HIT_TEST_VIMBLE_TABLE();
    // The finger trail: START_DRAW_STYLUS is the stage's press listener, under the key "START_DRAW_STYLUS".
    void START_DRAW_STYLUS();
    // The stage's press listener of the finger trail, and the keys of the keyboard's finger.
    void listenForFingers();
    void draws();
    void stopdraw();
    // A swipe in progress ends without a judgement: the entry and the trail go.
    void endSwipeUnjudged();
    // The keyboard's finger (challenge/KeyboardFinger.cpp): Up, Right, Down and Left are the top,
    // right, bottom and left boxes; the first arrow presses, the next ones move onto their boxes.
    // Answers false when no box is there to take it.
    bool keyboardFingerTo(Key arrow);
    // Lifts the keyboard's finger where it is; false when it was not down.
    bool liftKeyboardFinger();

    // --- judging (challenge/AnswerCheck.cpp, QuestionTimer.cpp, StarGauge.cpp, ScoreBlock.cpp, ...)
    // The one gate of answers and questions: a challenge is in play from its start until the
    // out-of-stars or finish popup comes up, and again after a rewarded continue.
    bool challengeInPlay();
    void PLAYER_ANSWER_CHECKER();
    // The one way a star chance is lost, by a wrong answer or a timeout; a timeout also replaces
    // the question.
    void loseStarChance(bool replaceQuestion);
    void INCREASE_STAR_AMOUNT();
    void LEVEL_UP_PROCESS();
    void UPDATE_DISPLAY_LVL();
    void OUT_Of_STAR();
    void CONSTRUCT_BLOCK_CHRONO_TIMER();
    void CONSTRUCT_BLOCK_STAR_CHANCE_GAUGE();
    void CONSTRUCT_BLOCK_SCORE_AP();
    void CONSTRUCT_BLOCK_FREEBAR_LEVEL();
    void CONSTRUCT_GOOD_ANSWER_ANIM();
    void CONSTRUCT_BAD_ANSWER_ANIM();
    // While a question is posed: the lost star's burst as a coming screen, so losing a star draws
    // almost nothing; dropped when the burst shows or the challenge leaves play
    // (challenge/AnswerAnimations.cpp).
    void prepareLostStar();
    void dropPreparedLostStar();

    // --- challenge screens and main menu (challenge/ChallengeLauncher.cpp, Blackboard.cpp, ...)
    void ACTIONPHASE_GAME_LAUNCHER();
    void CALL_START_CHALLENGE();
    void CONSTRUCT_BG_BOARD_n_DECK();
    void CONSTRUCT_BLACK_BOARD();
    void CONSTRUCT_POPUP_STARTING_BLOCK();
    void CONSTRUCT_POPUP_OUT_OF_STARS();
    void CONSTRUCT_POPUP_CHALLENGE_FINISH();
    void INIT_MAIN_MENU();
    void CONSTRUCT_BG_FREEBAR_TOP_GRADIENT();
    void CONSTRUCT_BLOCK_HC_SC();
    void REFRESH_DISPLAY_HARD_SOFT_CURRENCY();
    void CONSTRUCT_BTN_START_AP();
    void CONSTRUCT_BLOCK_BEST_SCORE();
    // The challenge screen's elements in the order the teardown removes them.
    void tearDownChallengeScreen();
    void REMOVE_ALL_ACTION_PHASE();
    // On the main menu: the challenge's backdrop as a coming screen, so PLAY draws none of it.
    void prepareChallengeScreen();
    // While the finish popup shows, the main menu under the challenge (its backdrop and PLAY) is
    // kept painted, so going back to it draws nothing; let go under a challenge.
    void keepMainMenuReady(bool ready);

private:
    // randomRange_inclusive stored into an integer.
    std::int32_t draw(double min, double max);
    // The tilt of the next big box built: 3 to 10 degrees, clockwise and not in turn.
    double drawBoxTilt();
    // The tilts of the next four boxes, as they would be drawn now, without drawing them.
    std::vector<double> lookAheadTilts();
    std::unique_ptr<CLASS_big_woodbox_table> newTiltedBox(std::int32_t index, double tilt);
    // Hidden copies of the next question's boxes and shadows at the tilts they will get, painted
    // ahead while the boxes are on their way, and checked each frame (challenge/CrossTable.cpp).
    void prepareComingBoxes();
    void dropComingBoxes();

    bool keyboardFingerDown_ = false;
    Point keyboardFinger_;
};

}  // namespace vimble
