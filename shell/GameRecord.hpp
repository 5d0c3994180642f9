// The game record: every field of session and stored player state, with its start-up value.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Element.hpp"
#include "runtime/sound/Sound.hpp"

namespace vimble {

// Texts that were never set read as absent.
using OptionalText = std::optional<std::string>;
// An instant in ms since 1970-01-01 00:00 UTC.
using Date = std::int64_t;
// Integers of the record are 32-bit signed; reals never set read NaN.
constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

// Start-up values are the default member initialisers, except the dates that start at "now",
// which the constructor takes. Assigning a fresh record is the one start-up statement.
struct GameRecord {
    explicit GameRecord(Date now = 0)
        : GLB_START_SESSION_DATE(now), GLB_END_SESSION_DATE(now), GLB_DATE_RELOAD_TICKETS(now) {}

    // Start-up, platform and layout
    OptionalText GLB_OS;
    OptionalText GLB_Language;
    OptionalText currentVersion = "1.1.4";
    std::int32_t GLB_Tutostep_number = 1;
    bool GLB_INIT_CORE_DATAS_STARTUP = false;
    std::int32_t MASTER_REZ_W = 640;
    std::int32_t MASTER_REZ_H = 1136;
    double DEVICE_RATIO = kUnset;
    double DEVICE_RATIO_H = kUnset;
    double NATIVE_RATIO = kUnset;
    double BASE_RATIO = kUnset;
    double IDEAL_HEIGHT = kUnset;
    bool PHONE_NEXTGEN = false;
    bool I_C = false;
    bool Tracing_ON = false;

    // Sound
    bool SOUNDFX_ON = true;
    bool SONG_ON = true;
    Playback mySongChannel;
    Playback mySoundChannel;
    OptionalText TheSound;

    // Session, statistics and stored player values
    OptionalText GLB_User_ID = "000-000-000";
    std::int32_t GLB_HARD_CURRENCY = 20;
    std::int32_t GLB_SOFT_CURRENCY = 2520;
    std::int32_t GLB_TICKET_CURRENCY = 5;
    bool GLB_RATEBOX_STATUS = false;
    bool GLB_PERSONALIZED_ADS = true;
    std::int32_t GLB_TOTAL_STARS_CURRENCY = 0;
    Date GLB_START_SESSION_DATE;
    Date GLB_END_SESSION_DATE;
    std::int32_t GLB_TOTAL_TIME_PLAYED = 0;
    Date GLB_DATE_RELOAD_TICKETS;
    Date GLB_DATE_FIRST_LAUNCH = 2001;
    std::int32_t GLB_TOTAL_ADS_REWARDED = 0;
    std::int32_t GLB_TOTAL_ADS_INTERSTITIAL = 0;
    std::int32_t GLB_Stats_IAP_purchased = 0;

    // Advertising and purchases
    OptionalText GLB_Ad_unit = "--";
    bool GLB_INIT_AD_SDK_STATUS = false;
    bool GLB_BANNER_LOADED = false;
    std::int32_t ROUTINE_BANNER_LOAD = 5;
    bool GLB_IAP_AVAILABLE = false;
    OptionalText GLB_Currency_symbol = "€";
    nlohmann::json GLB_Array_IAP_data = nlohmann::json::array();
    std::optional<nlohmann::json> GLB_arr_IAP_start_Json;

    // Challenge
    std::int32_t GLB_STEP_DIFFI_GENERAL = 1;
    std::int32_t GLB_ITERATION_STEP_DIFFI_GEN = 3;
    std::int32_t GLB_NUMBER_VALUE_MIN = 1;
    std::int32_t GLB_NUMBER_VALUE_MAX = 5;
    std::int32_t GLB_EQUA_TYPE_MIN = 1;
    std::int32_t GLB_EQUA_TYPE_MAX = 1;
    std::int32_t GLB_EQUATION_TYPE_USED = 0;
    OptionalText GLB_EQUATION_TO_SHOW = "---";
    OptionalText GLB_GOOD_ANSWER_STR = "";
    // Box values are texts: each is one character of the answer ("-" included) or a filler digit.
    std::vector<std::string> GLB_ARRAY_SUFFLED_ANSWER{"1", "5", "6", "7"};
    std::int32_t GLB_CONST_AMOUNT_BIG_WOODBOX = 4;
    bool GLB_NEW_QUESTION_LAUNCHED = false;
    std::vector<std::string> GLB_ARRAY_SLOT_VALUE_DECK;
    bool GLB_VIMBLETABLE_WOODBOX_1_HITTED = false;
    bool GLB_VIMBLETABLE_WOODBOX_2_HITTED = false;
    bool GLB_VIMBLETABLE_WOODBOX_3_HITTED = false;
    bool GLB_VIMBLETABLE_WOODBOX_4_HITTED = false;
    std::int32_t GLB_WOODBOX_ROTA_SIGN = 1;
    ElementRef myShape_stylus;
    std::int32_t GLB_STAR_CHANCE = 3;
    std::int32_t GLB_TIME_SPAN_CHRONO_TIME_UP = 8;
    std::int32_t GLB_CHRONO_TIME_LEFT = 10;
    std::int32_t GLB_SCORE_CHALLENGE = 0;
    std::int32_t GLB_GENERAL_LEVEL_PLAYER = 1;
    std::int32_t GLB_XP_AMOUNT = 1;
    std::int32_t GLB_XP_MAX_REACH = 250;
    std::int32_t GLB_XP_TO_GIVE = 2;
    std::int32_t GLB_BEST_SCORE_CHALLENGE = 0;
    bool GLB_STEP_MAIN_MENU = false;
    bool GLB_STEP_ACTION_PHASE = false;
    bool GLB_STEP_END_ACTION_PHASE = false;
};

// A real stored into an integer field truncates toward zero and wraps at 32 bits.
std::int32_t toInteger(double value);

// Every field under its own name, for the automation driver and tests: dates as ms since the
// epoch, lists as arrays, absent texts and unset reals as null.
nlohmann::json recordToJson(const GameRecord& r);

}  // namespace vimble
