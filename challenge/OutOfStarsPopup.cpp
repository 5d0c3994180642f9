// Out of stars: the panel rises after half a second with the fail sound; continue or quit.
#include "challenge/OutOfStarsPopup.hpp"

#include "challenge/Challenge.hpp"
#include "data/Data.hpp"
#include "monetisation/Monetisation.hpp"
#include "presentation/Presentation.hpp"
#include "services/Services.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr Ms kRise{500};
constexpr Ms kRiseDelay{500};
constexpr Ms kLoadingCircleAfterRise{250};
constexpr Ms kLostStarAfterContinue{1000};
constexpr const char* kPrepareLostStar = "prepareLostStar";
}  // namespace

void POPUP_out_of_stars::onFirstShown() {
    root_.presentation().PlaySoundFX_You_fail();
    root_.presentation().PLAYSOUND_FX_WOOSH();
    // Below the bottom edge, then up to the middle.
    box().y = stageBottom() + box().height();
    // Risen and still, it waits for a press: "continue" asks for a video over the loading circle
    // (the desktop build has none), painted meanwhile rather than beside the star lost and the rise.
    root_.motion().to(box(), kRise, {{Prop::Y, 0}},
                      {.ease = Ease::BackOut, .delay = kRiseDelay, .onComplete = [this] {
                           if (root_.shell().isWin()) return;
                           root_.motion().delayedCall(
                               kLoadingCircleAfterRise, "prepareLoadingCircle",
                               [this] { root_.monetisation().prepareLoadingCircle(); }, this);
                       }});
    onClick("UI_box/btn_continue", [this] { Launch_Ad_Video(); });
    onClick("UI_box/btn_quit", [this] { quit(); });
}

void POPUP_out_of_stars::kill() {
    root_.monetisation().dropPreparedLoadingCircle();
    slideAwayUp();
}

void POPUP_out_of_stars::Launch_Ad_Video() {
    // The desktop build has no videos: the press is counted, the popup stays, and the player is
    // told why nothing plays.
    if (root_.shell().isWin()) {
        root_.data().countRewardedVideo();
        root_.shell().Tracing_trigger("No ad available");
        return;
    }
    if (root_.services().I_C) {
        // The video's payout is what closes the popup. Nothing is restored: the player answers the
        // question on the board.
        root_.monetisation().callAdFor("CONTINUE_CHALLENGE", [&root = root_] {
            if (auto* popup = root.find<POPUP_out_of_stars>()) popup->kill();
            // Back in play on the same question, where a star may be lost again: once the popup
            // has gone and the play under it is shown again, from the pictures it left in the pool.
            root.motion().delayedCall(kLostStarAfterContinue, kPrepareLostStar, [&root] {
                if (root.challenge().challengeInPlay()) root.challenge().prepareLostStar();
            });
        });
        return;
    }
    // Offline: the popup stays under the notice, so the player can try again or quit.
    root_.services().popup_IC_msg_launcher();
}

void POPUP_out_of_stars::removeallchild() {
    root_.monetisation().KILL_POPUP_IAP();
    root_.monetisation().dropPreparedLoadingCircle();
    DimmedPopup::removeallchild();
}

void POPUP_out_of_stars::quit() {
    root_.challenge().CONSTRUCT_POPUP_CHALLENGE_FINISH();
    kill();
}

void Challenge::CONSTRUCT_POPUP_OUT_OF_STARS() {
    constructNamed<POPUP_out_of_stars>(WhenPresent::Reorder);
}

}  // namespace vimble
