// The record as JSON, field by field, and the integer conversion every field store follows.
#include "shell/GameRecord.hpp"

namespace vimble {

std::int32_t toInteger(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::trunc(value);
    // Wrap modulo 2^32 as the platform's integers do.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    auto u = static_cast<std::uint32_t>(m);
    return static_cast<std::int32_t>(u);
}

nlohmann::json recordToJson(const GameRecord& r) {
    using nlohmann::json;
    auto text = [](const OptionalText& t) { return t ? json(*t) : json(nullptr); };
    auto real = [](double v) { return std::isnan(v) ? json(nullptr) : json(v); };
    auto playback = [](Playback p) { return p ? json(p.id) : json(nullptr); };
    json j;
#define VIMBLE_FIELD(name) j[#name] = r.name
#define VIMBLE_TEXT(name) j[#name] = text(r.name)
#define VIMBLE_REAL(name) j[#name] = real(r.name)
    VIMBLE_TEXT(GLB_OS);
    VIMBLE_TEXT(GLB_Language);
    VIMBLE_TEXT(currentVersion);
    VIMBLE_FIELD(GLB_Tutostep_number);
    VIMBLE_FIELD(GLB_INIT_CORE_DATAS_STARTUP);
    VIMBLE_FIELD(MASTER_REZ_W);
    VIMBLE_FIELD(MASTER_REZ_H);
    VIMBLE_REAL(DEVICE_RATIO);
    VIMBLE_REAL(DEVICE_RATIO_H);
    VIMBLE_REAL(NATIVE_RATIO);
    VIMBLE_REAL(BASE_RATIO);
    VIMBLE_REAL(IDEAL_HEIGHT);
    VIMBLE_FIELD(PHONE_NEXTGEN);
    VIMBLE_FIELD(I_C);
    VIMBLE_FIELD(Tracing_ON);

    VIMBLE_FIELD(SOUNDFX_ON);
    VIMBLE_FIELD(SONG_ON);
    j["mySongChannel"] = playback(r.mySongChannel);
    j["mySoundChannel"] = playback(r.mySoundChannel);
    VIMBLE_TEXT(TheSound);

    VIMBLE_TEXT(GLB_User_ID);
    VIMBLE_FIELD(GLB_HARD_CURRENCY);
    VIMBLE_FIELD(GLB_SOFT_CURRENCY);
    VIMBLE_FIELD(GLB_TICKET_CURRENCY);
    VIMBLE_FIELD(GLB_RATEBOX_STATUS);
    VIMBLE_FIELD(GLB_PERSONALIZED_ADS);
    VIMBLE_FIELD(GLB_TOTAL_STARS_CURRENCY);
    VIMBLE_FIELD(GLB_START_SESSION_DATE);
    VIMBLE_FIELD(GLB_END_SESSION_DATE);
    VIMBLE_FIELD(GLB_TOTAL_TIME_PLAYED);
    VIMBLE_FIELD(GLB_DATE_RELOAD_TICKETS);
    VIMBLE_FIELD(GLB_DATE_FIRST_LAUNCH);
    VIMBLE_FIELD(GLB_TOTAL_ADS_REWARDED);
    VIMBLE_FIELD(GLB_TOTAL_ADS_INTERSTITIAL);
    VIMBLE_FIELD(GLB_Stats_IAP_purchased);

    VIMBLE_TEXT(GLB_Ad_unit);
    VIMBLE_FIELD(GLB_INIT_AD_SDK_STATUS);
    VIMBLE_FIELD(GLB_BANNER_LOADED);
    VIMBLE_FIELD(ROUTINE_BANNER_LOAD);
    VIMBLE_FIELD(GLB_IAP_AVAILABLE);
    VIMBLE_TEXT(GLB_Currency_symbol);
    VIMBLE_FIELD(GLB_Array_IAP_data);
    j["GLB_arr_IAP_start_Json"] = r.GLB_arr_IAP_start_Json ? *r.GLB_arr_IAP_start_Json : json(nullptr);

    VIMBLE_FIELD(GLB_STEP_DIFFI_GENERAL);
    VIMBLE_FIELD(GLB_ITERATION_STEP_DIFFI_GEN);
    VIMBLE_FIELD(GLB_NUMBER_VALUE_MIN);
    VIMBLE_FIELD(GLB_NUMBER_VALUE_MAX);
    VIMBLE_FIELD(GLB_EQUA_TYPE_MIN);
    VIMBLE_FIELD(GLB_EQUA_TYPE_MAX);
    VIMBLE_FIELD(GLB_EQUATION_TYPE_USED);
    VIMBLE_TEXT(GLB_EQUATION_TO_SHOW);
    VIMBLE_TEXT(GLB_GOOD_ANSWER_STR);
    VIMBLE_FIELD(GLB_ARRAY_SUFFLED_ANSWER);
    VIMBLE_FIELD(GLB_CONST_AMOUNT_BIG_WOODBOX);
    VIMBLE_FIELD(GLB_NEW_QUESTION_LAUNCHED);
    VIMBLE_FIELD(GLB_ARRAY_SLOT_VALUE_DECK);
    VIMBLE_FIELD(GLB_VIMBLETABLE_WOODBOX_1_HITTED);
    VIMBLE_FIELD(GLB_VIMBLETABLE_WOODBOX_2_HITTED);
    VIMBLE_FIELD(GLB_VIMBLETABLE_WOODBOX_3_HITTED);
    VIMBLE_FIELD(GLB_VIMBLETABLE_WOODBOX_4_HITTED);
    VIMBLE_FIELD(GLB_WOODBOX_ROTA_SIGN);
    j["myShape_stylus"] = r.myShape_stylus ? json("drawing") : json(nullptr);
    VIMBLE_FIELD(GLB_STAR_CHANCE);
    VIMBLE_FIELD(GLB_TIME_SPAN_CHRONO_TIME_UP);
    VIMBLE_FIELD(GLB_CHRONO_TIME_LEFT);
    VIMBLE_FIELD(GLB_SCORE_CHALLENGE);
    VIMBLE_FIELD(GLB_GENERAL_LEVEL_PLAYER);
    VIMBLE_FIELD(GLB_XP_AMOUNT);
    VIMBLE_FIELD(GLB_XP_MAX_REACH);
    VIMBLE_FIELD(GLB_XP_TO_GIVE);
    VIMBLE_FIELD(GLB_BEST_SCORE_CHALLENGE);
    VIMBLE_FIELD(GLB_STEP_MAIN_MENU);
    VIMBLE_FIELD(GLB_STEP_ACTION_PHASE);
    VIMBLE_FIELD(GLB_STEP_END_ACTION_PHASE);
#undef VIMBLE_FIELD
#undef VIMBLE_TEXT
#undef VIMBLE_REAL
    return j;
}

}  // namespace vimble
