// The start-up sequence: launch, the boot timer and the first-run decision.
#include "game/GAME_root.hpp"
#include "game/GameRecord.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "shell/EditorPlaced.hpp"
#include "shell/LoadingScreens.hpp"

namespace vimble {

namespace {
constexpr const char* kSideArt = "Bg_BOARD_n_DECK_style_1";
// Halfway between the boot timer's ticks, in frames that draw nothing.
constexpr Ms kStoresOpenedAfterFirstTick{150};
}  // namespace

void GAME_root::APP_START() {
    const std::string& id = runtime().device().platform;
    const std::string head = id.substr(0, 3);
    GLB_OS = head == "AND" ? "Android" : head == "IOS" ? "IOS" : head == "WIN" ? "Web" : "-";

    if (Element* debug = getChildByName(kDebugHolder)) debug->visible = false;
    layOutDebugHolder();

    services().I_C = false;
    runtime().addAppListener(AppNotice::NetworkChange, "GAME_root.onNetworkChange",
                             [this] { services().onNetworkChange(); });

    // Every other start-up value in one statement; the platform name was set first.
    OptionalText os = GLB_OS;
    const GameRecord fresh(runtime().clock().nowDateMs());
    static_cast<LayoutRecord&>(*this) = fresh;
    static_cast<ShellRecord&>(*this) = fresh;
    static_cast<ServicesRecord&>(services()) = fresh;
    static_cast<PresentationRecord&>(presentation()) = fresh;
    static_cast<PlayerRecord&>(data()) = fresh;
    static_cast<MonetisationRecord&>(monetisation()) = fresh;
    static_cast<ChallengeRecord&>(challenge()) = fresh;
    GLB_OS = os;

    // The stage already has its origin top-left and one stage pixel per device pixel. On a screen
    // wider than the design frame it is a centred column, beside which the plank wall shows, dimmed.
    stageRef().setSideArt(runtime().art().build(kSideArt));
    firstLayoutPass();
    stageRef().addEventListener(EventType::Resize, "GAME_root.redrawScreen",
                                [this](Event&) { redrawScreen(); });
    stageRef().addEventListener(EventType::KeyDown, "GAME_root.onKeyDown",
                                [this](Event& e) { onKeyDown(e.key); });

    Launch_Main_loading_screen();
    if (isAND()) Launch_Branding_screen();
    services().checkInternetConnection_INIT_BOOT();

    OnlaunchApp_Loadbdd =
        motion().startTimer(Ms{300}, 2, [this](int tick) { timer_onlaunch_loadbdd_Listener(tick); });
}

void GAME_root::timer_onlaunch_loadbdd_Listener(int tick) {
    if (tick == 1) {
        Kill_Branding_screen();
        // Opening the stores (on a first start, making the file and its tables) waits on the disk:
        // done while the splash stands still, it leaves the second tick's frame to write them and
        // draw the first screen.
        motion().delayedCall(kStoresOpenedAfterFirstTick, "GAME_root.openStores",
                             [this] { runtime().stores(); });
        return;
    }
    // A first start saves five stores here: one sync to the disk, not five, in the terms' frame.
    runtime().stores().saveTogether([this] { CHECK_FIRSTUX(); });
    // Two ticks and the timer has ended by itself; the handle is released.
    motion().stop(OnlaunchApp_Loadbdd);
    OnlaunchApp_Loadbdd = {};
}

bool GAME_root::CHECK_APP_VERSION() {
    std::optional<std::string> held = data().readVersionFile();
    data().saveFile();
    return held.value_or("") != *currentVersion;
}

void GAME_root::CHECK_FIRSTUX() {
    Data& store = data();
    if (store.readVersionFile()) {
        if (!CHECK_APP_VERSION()) {
            if (!store.storedTutoStep())
                firstRun();
            else
                RUN_APP_GOOD_CASE();
        } else {
            store.firstLaunchNow();
            if (!store.storedTutoStep()) store.storeFirstTutoStep();
            RUN_APP_GOOD_CASE();
        }
        return;
    }
    store.firstLaunchNow();
    firstRun();
}

void GAME_root::firstRun() {
    data().saveFile();
    if (!data().storedTutoStep()) data().storeFirstTutoStep();
    RUN_APP_GOOD_CASE();
}

void GAME_root::RUN_APP_GOOD_CASE() {
    GLB_Language = runtime().device().locale;
    // Every path stores a step before it gets here; a store that could not keep it still ran step 1.
    GLB_Tutostep_number = data().storedTutoStep().value_or(1);

    if (!GLB_INIT_CORE_DATAS_STARTUP) {
        data().INIT_or_COLLECT_FREEBARVALUES();
        if (!isWin()) monetisation().INIT_AD_SDK();
        monetisation().INIT_GLB_ARRAY_IAP_DICTIONNARY();
        monetisation().INIT_INAPP_PAYMENT();
        services().FACEBOOK_INIT_SDK();
        data().SO_GET_STATS();
        data().SO_GET_CORE_DATES();
        data().SO_GET_DATE_FIRST_LAUNCH();
        monetisation().LAUNCH_ROUTINES_CLOCK();
        GLB_INIT_CORE_DATAS_STARTUP = true;
    }

    if (GLB_Tutostep_number == 1) {
        Kill_Main_loading_screen();
        presentation().CONSTRUCT_TERMS_SERVICES_FTUX();
        services().START_LISTEN_ENTER_QUIT_APP();
        services().COLLECT_DATA_n_SEND_AMPLITUDE();
    } else if (GLB_Tutostep_number == 3) {
        Launch_Main_loading_screen();
        challenge().INIT_MAIN_MENU();
        presentation().START_EMITION_FIREFLY();
        services().START_LISTEN_ENTER_QUIT_APP();
        services().COLLECT_DATA_n_SEND_AMPLITUDE();
    }
}

}  // namespace vimble
