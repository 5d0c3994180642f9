// The finish popup: the panel drops in from the top, a new best score raises the ribbon with applause.
#include "challenge/FinishPopup.hpp"

#include "runtime/display/TextField.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr Ms kDrop{800};
constexpr Ms kRibbon{800};
constexpr Ms kRibbonDelay{200};
}  // namespace

void POPUP_challenge_finish::onFirstShown() {
    layBackdropAndBox();
    const double W = root_.stageRef().stageWidth(), H = root_.stageRef().stageHeight();

    Element& ribbon = part("FLAG_BEST_SCORE");
    ribbon.scaleX = ribbon.scaleY = root_.DEVICE_RATIO;
    ribbon.x = W / 2;
    ribbon.y = -ribbon.height();
    ribbon.visible = false;

    partAs<TextField>("UI_box/tf_score_amount_txt").setText(std::to_string(root_.GLB_SCORE_CHALLENGE));
    partAs<TextField>("UI_box/tf_level_amount_txt")
        .setText("Level " + std::to_string(root_.GLB_GENERAL_LEVEL_PLAYER));

    root_.PLAYSOUND_FX_WOOSH();
    box().y = 0;
    root_.motion().to(box(), kDrop, {{Prop::Y, H / 2}}, {.ease = Ease::BackOut});

    CHECK_NEW_BEST_SCORE();

    onClick("UI_box/btn_challenge_friend", [this] { call_Facebook(); });
    onClick("UI_box/btn_reload", [this] { call_new_challenge(); });
    onClick("UI_box/btn_quit", [this] { goback_main_menu(); });
}

void POPUP_challenge_finish::CHECK_NEW_BEST_SCORE() {
    // Only a higher score is a new best; an equal one raises nothing.
    if (root_.GLB_SCORE_CHALLENGE <= root_.GLB_BEST_SCORE_CHALLENGE) return;
    root_.GLB_BEST_SCORE_CHALLENGE = root_.GLB_SCORE_CHALLENGE;
    root_.PlaySoundFX_Applause();
    Element& ribbon = part("FLAG_BEST_SCORE");
    ribbon.visible = true;
    root_.motion().to(ribbon, kRibbon, {{Prop::Y, 0}}, {.ease = Ease::BackOut, .delay = kRibbonDelay});
}

void POPUP_challenge_finish::bounce(const std::string& buttonPath) {
    root_.Bounce_motion_effect(part(buttonPath));
}

void POPUP_challenge_finish::call_Facebook() {
    // Sharing the best score comes with the social share; the popup stays either way.
    bounce("UI_box/btn_challenge_friend");
}

void POPUP_challenge_finish::call_new_challenge() {
    bounce("UI_box/btn_reload");
    root_.ACTIONPHASE_GAME_LAUNCHER();
    kill();
}

void POPUP_challenge_finish::goback_main_menu() {
    bounce("UI_box/btn_quit");
    root_.REMOVE_ALL_ACTION_PHASE();
    root_.INIT_MAIN_MENU();
    kill();
}

void GAME_root::CONSTRUCT_POPUP_CHALLENGE_FINISH() {
    constructNamed<POPUP_challenge_finish>("POPUP_CHALLENGE_FINISH", WhenPresent::Reorder);
}

}  // namespace vimble
