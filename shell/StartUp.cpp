// The start-up sequence: launch, loading screens, the boot timer and the first-run decision.
#include "shell/GAME_root.hpp"
#include "shell/LoadingScreens.hpp"

namespace vimble {

void GAME_root::APP_START() {
    const std::string& id = runtime_.device().platform;
    const std::string head = id.substr(0, 3);
    GLB_OS = head == "AND" ? "Android" : head == "IOS" ? "IOS" : head == "WIN" ? "Web" : "-";

    if (Element* debug = getChildByName("Debug_stats_memory_fps")) {
        debug->x = stageRef().stageWidth() - debug->width();
        debug->y = 200;
        debug->scaleX = debug->scaleY = 1.5;
        debug->visible = false;
    }

    I_C = false;
    runtime_.addAppListener(AppNotice::NetworkChange, "GAME_root.onNetworkChange",
                            [this] { onNetworkChange(); });

    // Every other start-up value in one statement; the platform name was set first.
    OptionalText os = GLB_OS;
    static_cast<GameRecord&>(*this) = GameRecord(runtime_.clock().nowDateMs());
    GLB_OS = os;

    // The stage already has its origin top-left and one stage pixel per device pixel.
    firstLayoutPass();
    stageRef().addEventListener(EventType::Resize, "GAME_root.redrawScreen",
                                [this](Event&) { redrawScreen(); });

    Launch_Main_loading_screen();
    if (isAND()) Launch_Branding_screen();
    checkInternetConnection_INIT_BOOT();

    OnlaunchApp_Loadbdd =
        motion().startTimer(Ms{300}, 2, [this](int tick) { timer_onlaunch_loadbdd_Listener(tick); });
}

void GAME_root::timer_onlaunch_loadbdd_Listener(int tick) {
    if (tick == 1) {
        Kill_Branding_screen();
        return;
    }
    CHECK_FIRSTUX();
    // Two ticks and the timer has ended by itself; the handle is released.
    motion().stop(OnlaunchApp_Loadbdd);
    OnlaunchApp_Loadbdd = {};
}

void GAME_root::Launch_Main_loading_screen() {
    constructNamed<popup_splash_loading_screen>("popup_loading_screen", WhenPresent::Nothing);
}

void GAME_root::Launch_Branding_screen() {
    constructNamed<Popup_loading_BRANDING>("popup_loading_BRANDING", WhenPresent::Nothing);
}

void GAME_root::Kill_Main_loading_screen() {
    if (auto* s = dynamic_cast<popup_splash_loading_screen*>(getChildByName("popup_loading_screen")))
        s->Kill_Splash_LoadingScreen();
}

void GAME_root::Kill_Branding_screen() {
    if (auto* s = dynamic_cast<Popup_loading_BRANDING*>(getChildByName("popup_loading_BRANDING")))
        s->Kill_BrandingScreen();
}

bool GAME_root::CHECK_APP_VERSION() {
    std::optional<std::string> held = readVersionFile();
    saveFile();
    return held.value_or("") != *currentVersion;
}

void GAME_root::CHECK_FIRSTUX() {
    if (readVersionFile()) {
        if (!CHECK_APP_VERSION()) {
            if (!storedTutoStep())
                firstRun();
            else
                RUN_APP_GOOD_CASE();
        } else {
            GLB_DATE_FIRST_LAUNCH = runtime_.clock().nowDateMs();
            SO_SAVE_DATE_FIRST_LAUNCH();
            if (!storedTutoStep()) storeFirstTutoStep();
            RUN_APP_GOOD_CASE();
        }
        return;
    }
    GLB_DATE_FIRST_LAUNCH = runtime_.clock().nowDateMs();
    SO_SAVE_DATE_FIRST_LAUNCH();
    firstRun();
}

void GAME_root::firstRun() {
    saveFile();
    if (!storedTutoStep()) storeFirstTutoStep();
    RUN_APP_GOOD_CASE();
}

void GAME_root::RUN_APP_GOOD_CASE() {
    GLB_Language = runtime_.device().locale;
    // Every path stores a step before it gets here; a store that could not keep it still ran step 1.
    GLB_Tutostep_number = storedTutoStep().value_or(1);

    if (!GLB_INIT_CORE_DATAS_STARTUP) {
        INIT_or_COLLECT_FREEBARVALUES();
        if (!isWin()) INIT_AD_SDK();
        INIT_GLB_ARRAY_IAP_DICTIONNARY();
        INIT_INAPP_PAYMENT();
        FACEBOOK_INIT_SDK();
        SO_GET_STATS();
        SO_GET_CORE_DATES();
        SO_GET_DATE_FIRST_LAUNCH();
        LAUNCH_ROUTINES_CLOCK();
        GLB_INIT_CORE_DATAS_STARTUP = true;
    }

    if (GLB_Tutostep_number == 1) {
        Kill_Main_loading_screen();
        CONSTRUCT_TERMS_SERVICES_FTUX();
        START_LISTEN_ENTER_QUIT_APP();
        COLLECT_DATA_n_SEND_AMPLITUDE();
    } else if (GLB_Tutostep_number == 3) {
        Launch_Main_loading_screen();
        INIT_MAIN_MENU();
        START_EMITION_FIREFLY();
        START_LISTEN_ENTER_QUIT_APP();
        COLLECT_DATA_n_SEND_AMPLITUDE();
    }
}

}  // namespace vimble
