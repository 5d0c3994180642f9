// The main menu: the top bar (kept for the whole run), the PLAY button, the best-score pennant, the song.
#include "challenge/Challenge.hpp"
#include "challenge/FinishPopup.hpp"
#include "challenge/StartButton.hpp"
#include "challenge/TopBar.hpp"
#include "presentation/Presentation.hpp"
#include "shell/LoadingScreens.hpp"
#include "shell/Shell.hpp"

namespace vimble {

void Challenge::INIT_MAIN_MENU() {
    // After the first main menu of a run the top bar is already there and is only reordered.
    CONSTRUCT_BG_FREEBAR_TOP_GRADIENT();
    CONSTRUCT_BLOCK_HC_SC();
    CONSTRUCT_BLOCK_FREEBAR_LEVEL();
    CONSTRUCT_BTN_START_AP();
    CONSTRUCT_BLOCK_BEST_SCORE();
    if (auto* coins = find<BLOCK_hc_sc>()) coins->showShopButton(true);
    shell().REFRESH_POSING_TOP_FREEBAR_INFOS();
    keepMainMenuReady(false);

    GLB_STEP_END_ACTION_PHASE = false;
    GLB_STEP_ACTION_PHASE = false;
    GLB_STEP_MAIN_MENU = true;
    // What the menu opens is drawn while it idles. The challenge's copy at once, even under the
    // finish popup: it takes over the pictures of the challenge just torn down. The shop's once
    // that popup has gone.
    prepareChallengeScreen();
    if (!find<POPUP_challenge_finish>()) shell().prepareComingScreens();
    presentation().Play_SONG();
    runtime().platform().record({{"type", "screen"}, {"name", "main_menu"}});
}

void Challenge::keepMainMenuReady(bool ready) {
    if (auto* backdrop = find<popup_splash_loading_screen>()) backdrop->paintAhead = ready;
    if (auto* play = find<BTN_START_challenge>()) play->paintAhead = ready;
}

}  // namespace vimble
