// The finish popup: the panel drops in from the top, a new best score raises the ribbon with applause.
#include "challenge/FinishPopup.hpp"

#include "challenge/Challenge.hpp"
#include "data/Data.hpp"
#include "presentation/Presentation.hpp"
#include "runtime/display/TextField.hpp"
#include "services/Services.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr Ms kDrop{800};
constexpr Ms kRibbon{800};
constexpr Ms kRibbonDelay{200};
}  // namespace

void POPUP_challenge_finish::layout() {
    DimmedPopup::layout();
    Element& flag = ribbon();
    flag.x = 0;
    // A drop still on its way ends where the new size puts it.
    if (ribbonDropping_) root_.motion().cancelTweensOf(flag), ribbonDropping_ = false;
    flag.y = flag.visible ? stageTop() : stageTop() - flag.height();
}

void POPUP_challenge_finish::onFirstShown() {
    // The finished challenge is on disk before the popup is drawn: a crash, a power cut or a
    // killed game from here on keeps the best score, level and experience just shown.
    root_.runtime().stores().saveTogether([this] {
        showResults();
        root_.data().SO_SAVE_STATS();
    });
}

void POPUP_challenge_finish::showResults() {
    Element& flag = ribbon();
    flag.visible = false;
    flag.y = stageTop() - flag.height();

    partAs<TextField>("UI_box/tf_score_amount_txt")
        .setText(std::to_string(root_.challenge().GLB_SCORE_CHALLENGE));
    partAs<TextField>("UI_box/tf_level_amount_txt")
        .setText("Level " + std::to_string(root_.data().GLB_GENERAL_LEVEL_PLAYER));

    root_.presentation().PLAYSOUND_FX_WOOSH();
    // From the top edge of the stage down to the middle.
    box().y = stageTop();
    // The menu is painted ahead once the panel has landed: painted while the panel drops, it made
    // each frame of the drop paint and composite much of the stage at once.
    root_.motion().to(box(), kDrop, {{Prop::Y, 0}}, {.ease = Ease::BackOut, .onComplete = [this] {
                                                         root_.challenge().keepMainMenuReady(true);
                                                     }});

    CHECK_NEW_BEST_SCORE();

    onClick("UI_box/btn_challenge_friend", [this] { call_Facebook(); });
    onClick("UI_box/btn_reload", [this] { call_new_challenge(); });
    onClick("UI_box/btn_quit", [this] { goback_main_menu(); });
}

void POPUP_challenge_finish::CHECK_NEW_BEST_SCORE() {
    // Only a higher score is a new best; an equal one raises nothing.
    if (!root_.data().beatBestScore(root_.challenge().GLB_SCORE_CHALLENGE)) return;
    root_.presentation().PlaySoundFX_Applause();
    Element& flag = ribbon();
    flag.visible = true;
    ribbonDropping_ = true;
    root_.motion().to(
        flag, kRibbon, {{Prop::Y, stageTop()}},
        {.ease = Ease::BackOut, .delay = kRibbonDelay, .onComplete = [this] { ribbonDropping_ = false; }});
}

void POPUP_challenge_finish::bounce(const std::string& buttonPath) {
    root_.shell().Bounce_motion_effect(part(buttonPath));
}

void POPUP_challenge_finish::call_Facebook() {
    // The popup stays whatever the share does, so the player can try again.
    bounce("UI_box/btn_challenge_friend");
    root_.services().SHARE_DIALOG_FACEBOOK_NO_REWARD();
}

void POPUP_challenge_finish::call_new_challenge() {
    bounce("UI_box/btn_reload");
    root_.challenge().keepMainMenuReady(false);
    root_.challenge().ACTIONPHASE_GAME_LAUNCHER();
    kill();
}

void POPUP_challenge_finish::goback_main_menu() {
    bounce("UI_box/btn_quit");
    root_.challenge().REMOVE_ALL_ACTION_PHASE();
    root_.challenge().INIT_MAIN_MENU();
    kill();
}

void POPUP_challenge_finish::removeallchild() {
    DimmedPopup::removeallchild();
    root_.shell().prepareComingScreens();
}

void Challenge::CONSTRUCT_POPUP_CHALLENGE_FINISH() {
    constructNamed<POPUP_challenge_finish>(WhenPresent::Reorder);
}

}  // namespace vimble
