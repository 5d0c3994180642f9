// Starting a challenge: the state reset, the challenge screen, the countdown; its first question; and
// the screen's teardown on the way back to the main menu.
#include "challenge/AnswerDeck.hpp"
#include "challenge/BestScoreFlag.hpp"
#include "challenge/Challenge.hpp"
#include "challenge/Pictures.hpp"
#include "challenge/QuestionTimer.hpp"
#include "challenge/ScoreBlock.hpp"
#include "challenge/StarGauge.hpp"
#include "challenge/TopBar.hpp"
#include "challenge/WoodBoxes.hpp"
#include "monetisation/Monetisation.hpp"
#include "presentation/Presentation.hpp"
#include "shell/ComingScreen.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr const char* kComingChallenge = "COMING_CHALLENGE";
}  // namespace

void Challenge::ACTIONPHASE_GAME_LAUNCHER() {
    GLB_STEP_END_ACTION_PHASE = false;
    GLB_STEP_ACTION_PHASE = true;
    GLB_STEP_MAIN_MENU = false;

    GLB_STAR_CHANCE = 3;
    GLB_SCORE_CHALLENGE = 0;
    GLB_ITERATION_STEP_DIFFI_GEN = 3;

    if (auto* score = find<BLOCK_score_ap>()) score->showScore(0);
    if (auto* best = find<BLOCK_best_score>()) best->kill();

    // A new challenge from the finish popup finds all of these already there and keeps them.
    CONSTRUCT_BG_BOARD_n_DECK();
    CONSTRUCT_SPRITE_ZONE_PLATE();
    CONSTRUCT_BLACK_BOARD();
    CONSTRUCT_BLOCK_CHRONO_TIMER();
    CONSTRUCT_BLOCK_DECK();
    CONSTRUCT_BLOCK_SCORE_AP();
    CONSTRUCT_BLOCK_STAR_CHANCE_GAUGE();
    if (auto* stars = find<BLOCK_STAR_CHANCE_gauge>()) stars->INIT_STAR_CHANCE();

    CONSTRUCT_POPUP_STARTING_BLOCK();
    // Built in the same step as the real screen, which takes their pictures over.
    shell().dropComingScreen(kComingChallenge);
    monetisation().dropPreparedShop();
    shell().Make_sure_UI_layers_well_ordered();
    listenForFingers();
    presentation().Stop_SONG();

    // No shop during a challenge.
    if (auto* coins = find<BLOCK_hc_sc>()) coins->showShopButton(false);
}

void Challenge::prepareChallengeScreen() {
    // The four largest pictures of the challenge, about 70 ms of drawing at full HD. Back from a
    // challenge, the copies take the real ones' pictures over as the teardown lets them go.
    ComingScreen& coming = shell().comingScreen(kComingChallenge);
    if (coming.numChildren() != 0) return;
    coming.add<Bg_BOARD_n_DECK_style_1>(Bg_BOARD_n_DECK_style_1::kInstanceName, *this);
    coming.add<SPRITE_vimble_table_style_1>(SPRITE_vimble_table_style_1::kInstanceName, *this);
    coming.add<SPRITE_BOARD_style_v1>(SPRITE_BOARD_style_v1::kInstanceName, *this);
    coming.add<SHADOW_black_board>(SHADOW_black_board::kInstanceName, *this);
}

void Challenge::CALL_START_CHALLENGE() {
    INIT_EQUATION_SELECTOR();
    CHALLENGE_LAUNCHER();
}

void Challenge::REMOVE_ALL_ACTION_PHASE() {
    tearDownChallengeScreen();
}

void Challenge::tearDownChallengeScreen() {
    // A question still on its way would build its boxes on the main menu.
    motion().cancelCalls("CHALLENGE_LAUNCHER");
    motion().cancelCalls("CONSTRUCT_WOOD_BOX_PLATE");
    GLB_NEW_QUESTION_LAUNCHED = false;
    auto killIfPresent = [](GameElement* e) {
        if (e) e->kill();
    };
    killIfPresent(find<SPRITE_BOARD_style_v1>());
    killIfPresent(find<CHRONO_timer>());
    killIfPresent(find<SPRITE_vimble_table_style_1>());
    killIfPresent(find<Bg_BOARD_n_DECK_style_1>());
    if (auto* shadow = find<SHADOW_black_board>()) removeChild(*shadow);
    killIfPresent(find<BLOCK_deck>());
    killIfPresent(find<BLOCK_score_ap>());
    killIfPresent(find<BLOCK_STAR_CHANCE_gauge>());
    for (int i = 0; i < 4; ++i) {
        if (auto* box = find<CLASS_big_woodbox_table>(i)) removeChild(*box);
        if (auto* shadow = find<SHADOW_big_woodbox>(i)) removeChild(*shadow);
    }
    dropComingBoxes();
    dropPreparedLostStar();
}

}  // namespace vimble
