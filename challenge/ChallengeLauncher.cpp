// Starting a challenge: the state reset, the challenge screen, the countdown; and its first question.
#include "challenge/StarGauge.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::ACTIONPHASE_GAME_LAUNCHER() {
    GLB_STEP_END_ACTION_PHASE = false;
    GLB_STEP_ACTION_PHASE = true;
    GLB_STEP_MAIN_MENU = false;

    GLB_STAR_CHANCE = 3;
    GLB_SCORE_CHALLENGE = 0;
    GLB_ITERATION_STEP_DIFFI_GEN = 3;

    if (auto* score = dynamic_cast<TextField*>(findByPath("BLOCK_SCORE_AP/tf_score_amount_txt")))
        score->setText("0");
    killNamed("BLOCK_BEST_SCORE");

    // A new challenge from the finish popup finds all of these already there and keeps them.
    CONSTRUCT_BG_BOARD_n_DECK();
    CONSTRUCT_SPRITE_ZONE_PLATE();
    CONSTRUCT_BLACK_BOARD();
    CONSTRUCT_BLOCK_CHRONO_TIMER();
    CONSTRUCT_BLOCK_DECK();
    CONSTRUCT_BLOCK_SCORE_AP();
    CONSTRUCT_BLOCK_STAR_CHANCE_GAUGE();
    if (auto* stars = dynamic_cast<BLOCK_STAR_CHANCE_gauge*>(getChildByName("BLOCK_STAR_CHANCE_GAUGE")))
        stars->INIT_STAR_CHANCE();

    CONSTRUCT_POPUP_STARTING_BLOCK();
    Make_sure_UI_layers_well_ordered();
    stageRef().removeEventListener(EventType::Press, "START_DRAW_STYLUS");
    stageRef().addEventListener(EventType::Press, "START_DRAW_STYLUS",
                                [this](Event&) { START_DRAW_STYLUS(); });
    Stop_SONG();

    // No shop during a challenge.
    if (Element* shopButton = findByPath("BLOCK_HC_SC/BTN_iap")) shopButton->visible = false;
}

void GAME_root::CALL_START_CHALLENGE() {
    INIT_EQUATION_SELECTOR();
    CHALLENGE_LAUNCHER();
}

}  // namespace vimble
