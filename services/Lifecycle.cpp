// Going to the background saves everything and closes the play session; coming back reloads, opens a
// new session and counts the return.
#include "data/Data.hpp"
#include "monetisation/Monetisation.hpp"
#include "presentation/Presentation.hpp"
#include "services/Services.hpp"
#include "shell/Shell.hpp"

namespace vimble {

void Services::START_LISTEN_ENTER_QUIT_APP() {
    // Keyed: the first run calls this twice, and each notice must still run its handler once.
    runtime().addAppListener(AppNotice::Activate, "GAME_root.call_activate", [this] { call_activate(); });
    runtime().addAppListener(AppNotice::Deactivate, "GAME_root.call_deactivate",
                             [this] { call_deactivate(); });
}

void Services::call_activate() {
    monetisation().onResume_AD_SDK();
    ACTIVATE_APP();
}

void Services::call_deactivate() {
    monetisation().onPause_AD_SDK();
    DESACTIVATE_APP();
}

void Services::DESACTIVATE_APP() {
    monetisation().STOP_ROUTINES_CLOCK();
    Data& stores = data();
    // One write for the four, quick while the system lets a hidden game run.
    runtime().stores().saveTogether([&] {
        stores.SO_SAVE_FREEBAR_VALUES();
        stores.SO_SAVE_CORE_DATES();
        stores.SO_SAVE_DATE_FIRST_LAUNCH();
        stores.SO_SAVE_STATS();
    });
    if (shell().isAND()) ANDROID_FREEZE_APP();
}

void Services::ACTIVATE_APP() {
    Data& stores = data();
    stores.SO_GET_CORE_DATES();
    stores.SO_GET_STATS();
    stores.SO_GET_DATE_FIRST_LAUNCH();
    // During the first-run terms screen a return is not counted.
    if (shell().GLB_Tutostep_number > 2) COLLECT_DATA_n_SEND_AMPLITUDE();
    if (shell().isAND()) ANDROID_RESUME_APP();
    monetisation().STOP_ROUTINES_CLOCK();
    monetisation().LAUNCH_ROUTINES_CLOCK();
}

void Services::ANDROID_FREEZE_APP() {
    presentation().soundOn(false);
    presentation().Stop_SONG();
}

void Services::ANDROID_RESUME_APP() {
    presentation().soundOn(true);
    // The music comes back only on the main menu.
    presentation().Play_SONG();
}

}  // namespace vimble
