// GAME_root: the one root object. It owns the record, every element on screen and every top-level
// operation; the operations are defined by subsystem, one source file per area of behaviour.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "data/GUID.hpp"
#include "runtime/core/Runtime.hpp"
#include "shell/GameRecord.hpp"

namespace vimble {

class GAME_root : public Element, public GameRecord {
public:
    explicit GAME_root(Runtime& runtime);

    Runtime& runtime() { return runtime_; }
    Motion& motion() { return runtime_.motion(); }
    Stage& stageRef() { return runtime_.stage(); }

    // --- shared operations (shell/SharedOperations.cpp)
    bool isAND() const;
    bool isIOS() const;
    bool isWin() const;
    double randomRange_inclusive(double min, double max);
    double randomRange(double min, double max);
    static std::string Number_formatter(double value, int decimals, int divisor);
    static std::int32_t TIMESPAN_CALCULATOR(Date from, Date to);

    // --- sound (presentation/Sound.cpp)
    void Play_SONG();
    void Stop_SONG();
    void Song_main_Complete();
    void PlaySoundFX_GOOD_ANSWER();
    void PlaySoundFX_LOOSE_STAR();
    void PlaySoundFX_STARTING_BLOCK();
    void PlaySoundFX_You_fail();
    void PlaySoundFX_Applause();
    void PLAYSOUND_FX_WOOSH();
    void PlaySoundFX_Click_standard();
    void PlaySound_iap_purchased();
    void PLAY_SOUND_CASH_MACHINE();

    // --- start-up (shell/StartUp.cpp)
    void APP_START();
    void timer_onlaunch_loadbdd_Listener(int tick);
    void Launch_Main_loading_screen();
    void Launch_Branding_screen();
    void Kill_Main_loading_screen();
    void Kill_Branding_screen();
    void CHECK_FIRSTUX();
    bool CHECK_APP_VERSION();
    void firstRun();
    void RUN_APP_GOOD_CASE();
    TimerHandle OnlaunchApp_Loadbdd;

    // --- player data (data/Stores.cpp, data/VersionFile.cpp, data/PlayerId.cpp)
    void saveFile();
    // The version file's whole content, or nothing when it is missing or unreadable.
    std::optional<std::string> readVersionFile();
    std::optional<std::int32_t> storedTutoStep();
    // The first-run step storage: step 1 when no step is stored.
    void storeFirstTutoStep();
    void SO_SAVE_TUTO_STEP();
    void INIT_or_COLLECT_FREEBARVALUES();
    void SO_SAVE_FREEBAR_VALUES();
    void SO_GET_STATS();
    void SO_SAVE_STATS();
    void SO_GET_CORE_DATES();
    void SO_SAVE_CORE_DATES();
    void SO_GET_DATE_FIRST_LAUNCH();
    void SO_SAVE_DATE_FIRST_LAUNCH();
    std::string Generate_User_ID();
    // Store handles, opened on first use.
    LocalStore* SO_TutoStep = nullptr;
    LocalStore* SO_FREEBAR_VALUES = nullptr;
    LocalStore* SO_STATS = nullptr;
    LocalStore* SO_CORE_DATES = nullptr;
    LocalStore* SO_FIRST_LAUNCH_DATE = nullptr;

    // --- services started at launch, each built in its own subsystem
    void onNetworkChange();                    // services/Connectivity.cpp
    void checkInternetConnection_INIT_BOOT();  // services/Connectivity.cpp
    void INIT_AD_SDK();                        // monetisation/Advertising.cpp
    void LAUNCH_ROUTINES_CLOCK();              // monetisation/Advertising.cpp
    void INIT_GLB_ARRAY_IAP_DICTIONNARY();     // monetisation/Purchases.cpp
    void INIT_INAPP_PAYMENT();                 // monetisation/Purchases.cpp
    void FACEBOOK_INIT_SDK();                  // services/Share.cpp
    void START_LISTEN_ENTER_QUIT_APP();        // services/Lifecycle.cpp
    void COLLECT_DATA_n_SEND_AMPLITUDE();      // services/Analytics.cpp
    void START_EMITION_FIREFLY();              // presentation/Fireflies.cpp
    void EMIT_RANDOMN_FLY_PARTICLES(double atX, double atY, std::int32_t direction);

    // --- questions (challenge/Equations.cpp)
    void INIT_EQUATION_SELECTOR();
    void CHALLENGE_LAUNCHER();
    void CALCULATE_EQUATION_TYPE_RANGE();
    void CALCULATE_VALUE_NUMBER_RANGE_FOR_EQUATION(std::int32_t iteration);
    std::string EQUATION_TYPE_CREATION(std::int32_t type);
    void SHUFFLE_ARRAY(std::vector<std::string>& list);
    void DISPLAY_EQUATION_ON_BLACK_BOARD(const std::string& text);

    // --- first-run terms screen (presentation/TermsScreen.cpp)
    void CONSTRUCT_TERMS_SERVICES_FTUX();

    // --- layout (shell/Layout.cpp)
    static constexpr const char* kZoneGuides[7] = {
        "ZONING_SAFE_ZONE_NOTCH", "ZONING_HUD_AP_FREEBAR",   "ZONING_BOARD",        "ZONING_DECK",
        "ZONING_BOOSTERS_BOTTOM", "ZONING_SAFE_AREA_BOTTOM", "ZONING_VIMBLE_TABLE",
    };
    void RATIO_DEVICE();
    // Steps 1 to 5 of every layout pass: scale, tall-screen rule, zone guides.
    void layoutPass();
    void firstLayoutPass();
    void redrawScreen();
    void REFRESH_POSING_TOP_FREEBAR_INFOS();
    // Scales a full-screen element by DEVICE_RATIO and centres the design frame on the stage.
    void fitDesignFrame(Element& e);
    double zoneY(const char* zoneName);
    double zoneHeight(const char* zoneName);

    // --- composition (shell/Composition.cpp)
    enum class WhenPresent { Nothing, Reorder };
    // Construct-or-reorder: creates the element in front of all others when its name is absent
    // and returns it (its set-up runs after the caller returns); otherwise re-applies the layering
    // order or does nothing, and returns null.
    template <class T, class... Args>
    T* constructNamed(const std::string& instanceName, WhenPresent whenPresent, Args&&... args) {
        if (getChildByName(instanceName)) {
            if (whenPresent == WhenPresent::Reorder) Make_sure_UI_layers_well_ordered();
            return nullptr;
        }
        auto e = std::make_unique<T>(*this, std::forward<Args>(args)...);
        e->name = instanceName;
        return &addChild(std::move(e));
    }
    void Make_sure_UI_layers_well_ordered();
    void REMOVE_ALL_ACTION_PHASE();
    void Bounce_motion_effect(Element& target);
    // kill() of the named game element when present; false when absent.
    bool killNamed(const std::string& instanceName);
    void detachNamed(const std::string& instanceName);

    // --- message band (shell/MessageBand.cpp)
    void Tracing_trigger(const std::string& message);
    void Band_disappear();

    // --- cross table, swipe, answer check, timer, stars, score (challenge/CrossTable*.cpp,
    // challenge/Judging*.cpp) BEGIN cross table and judging
    void CONSTRUCT_SPRITE_ZONE_PLATE();                 // challenge/CrossTable.cpp
    void PROCESS_CONSTRUCT_WOOD_BOX_PLATE();            // challenge/CrossTable.cpp
    void CONSTRUCT_WOOD_BOX_PLATE(std::int32_t index);  // challenge/CrossTable.cpp
    void CONSTRUCT_BLOCK_DECK();                        // challenge/AnswerDeck.cpp
    void INIT_HITTEST_VIMBLETABLE_CHECKER();            // challenge/Swipe.cpp
    void STOP_HITTEST_VIMBLETABLE_CHECKER();            // challenge/Swipe.cpp
    void HIT_TEST_VIMBLE_TABLE();                       // challenge/Swipe.cpp
    // The finger trail: START_DRAW_STYLUS is the stage's press listener, under the key "START_DRAW_STYLUS".
    void START_DRAW_STYLUS();                  // challenge/FingerTrail.cpp
    void draws();                              // challenge/FingerTrail.cpp
    void stopdraw();                           // challenge/FingerTrail.cpp
    void PLAYER_ANSWER_CHECKER();              // challenge/AnswerCheck.cpp
    void INCREASE_STAR_AMOUNT();               // challenge/AnswerCheck.cpp
    void LEVEL_UP_PROCESS();                   // challenge/AnswerCheck.cpp
    void UPDATE_DISPLAY_LVL();                 // challenge/AnswerCheck.cpp
    void OUT_Of_STAR();                        // challenge/AnswerCheck.cpp
    void CONSTRUCT_BLOCK_CHRONO_TIMER();       // challenge/QuestionTimer.cpp
    void CONSTRUCT_BLOCK_STAR_CHANCE_GAUGE();  // challenge/StarGauge.cpp
    void CONSTRUCT_BLOCK_SCORE_AP();           // challenge/ScoreBlock.cpp
    void CONSTRUCT_BLOCK_FREEBAR_LEVEL();      // challenge/LevelGauge.cpp
    void CONSTRUCT_GOOD_ANSWER_ANIM();         // challenge/AnswerAnimations.cpp
    void CONSTRUCT_BAD_ANSWER_ANIM();          // challenge/AnswerAnimations.cpp
    // END cross table and judging

    // --- challenge flow screens and main menu (challenge/ChallengeFlow*.cpp, challenge/MainMenu*.cpp)
    // BEGIN challenge flow and main menu
    void ACTIONPHASE_GAME_LAUNCHER();  // challenge/ChallengeLauncher.cpp
    void CALL_START_CHALLENGE();
    void CONSTRUCT_BG_BOARD_n_DECK();  // challenge/Blackboard.cpp
    void CONSTRUCT_BLACK_BOARD();
    void CONSTRUCT_POPUP_STARTING_BLOCK();     // challenge/StartingBlock.cpp
    void CONSTRUCT_POPUP_OUT_OF_STARS();       // challenge/OutOfStarsPopup.cpp
    void CONSTRUCT_POPUP_CHALLENGE_FINISH();   // challenge/FinishPopup.cpp
    void INIT_MAIN_MENU();                     // challenge/MainMenu.cpp
    void CONSTRUCT_BG_FREEBAR_TOP_GRADIENT();  // challenge/TopBar.cpp
    void CONSTRUCT_BLOCK_HC_SC();
    void REFRESH_DISPLAY_HARD_SOFT_CURRENCY();
    void CONSTRUCT_BTN_START_AP();      // challenge/StartButton.cpp
    void CONSTRUCT_BLOCK_BEST_SCORE();  // challenge/BestScoreFlag.cpp
    // END challenge flow and main menu

private:
    void playEffect(const char* asset);
    // randomRange_inclusive stored into an integer.
    std::int32_t draw(double min, double max);
    void buildEditorPlacedChildren();
    LocalStore& openStore(LocalStore*& handle, const char* storeName);
    void writeFreebarValues(LocalStore& store);

    Runtime& runtime_;
    GUID guid_;
    bool versionWriteReported_ = false;
};

}  // namespace vimble
