// The main menu: the top bar (kept for the whole run), the PLAY button, the best-score pennant, the song.
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::INIT_MAIN_MENU() {
    // After the first main menu of a run the top bar is already there and is only reordered.
    CONSTRUCT_BG_FREEBAR_TOP_GRADIENT();
    CONSTRUCT_BLOCK_HC_SC();
    CONSTRUCT_BLOCK_FREEBAR_LEVEL();
    CONSTRUCT_BTN_START_AP();
    CONSTRUCT_BLOCK_BEST_SCORE();
    if (Element* shopButton = findByPath("BLOCK_HC_SC/BTN_iap")) shopButton->visible = true;
    REFRESH_POSING_TOP_FREEBAR_INFOS();

    GLB_STEP_END_ACTION_PHASE = false;
    GLB_STEP_ACTION_PHASE = false;
    GLB_STEP_MAIN_MENU = true;
    Play_SONG();
    runtime_.platform().record({{"type", "screen"}, {"name", "main_menu"}});
}

}  // namespace vimble
