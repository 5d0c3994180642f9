// The player's named stores: what each holds, and when it is read and written.
#include <algorithm>

#include "data/Data.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
// 12 days: a first-launch date older than this is taken as a new first launch.
constexpr Date kFirstLaunchMaxAgeMs = 1'036'800'000;
}  // namespace

LocalStore& Data::openStore(LocalStore*& handle, const char* storeName) {
    if (!handle) handle = &runtime().stores().store(storeName);
    return *handle;
}

std::optional<std::int32_t> Data::storedTutoStep() {
    return openStore(SO_TutoStep, "TutoStep").getInt("Tutostep_number");
}

void Data::storeFirstTutoStep() {
    LocalStore& store = openStore(SO_TutoStep, "TutoStep");
    if (store.has("Tutostep_number")) return;
    store.setInt("Tutostep_number", 1);
    store.flush();
}

void Data::SO_SAVE_TUTO_STEP() {
    LocalStore& store = openStore(SO_TutoStep, "TutoStep");
    store.clear();
    store.setInt("Tutostep_number", 3);  // always 3: the terms screen is done
    store.flush();
}

void Data::INIT_or_COLLECT_FREEBARVALUES() {
    LocalStore& store = openStore(SO_FREEBAR_VALUES, "FREEBAR_VALUES");
    if (!store.has("SO_HARD_CURRENCY")) {
        GLB_User_ID = Generate_User_ID();
        GLB_HARD_CURRENCY = 10;
        GLB_SOFT_CURRENCY = 1250;
        GLB_TICKET_CURRENCY = 5;
        GLB_RATEBOX_STATUS = false;
        GLB_PERSONALIZED_ADS = false;
        writeFreebarValues(store);
        store.flush();
        return;
    }
    // A key missing from an existing store reads as 0, false or absent, and stays so.
    GLB_User_ID = store.getText("SO_User_ID");
    GLB_HARD_CURRENCY = store.getInt("SO_HARD_CURRENCY").value_or(0);
    GLB_SOFT_CURRENCY = store.getInt("SO_SOFT_CURRENCY").value_or(0);
    GLB_TICKET_CURRENCY = store.getInt("SO_TICKET_CURRENCY").value_or(0);
    GLB_RATEBOX_STATUS = store.getBool("SO_RATEBOX_STATUS").value_or(false);
    GLB_PERSONALIZED_ADS = store.getBool("SO_PERSONALIZED_ADS").value_or(false);
}

void Data::writeFreebarValues(LocalStore& store) {
    if (GLB_User_ID) store.setText("SO_User_ID", *GLB_User_ID);
    store.setInt("SO_HARD_CURRENCY", GLB_HARD_CURRENCY);
    store.setInt("SO_SOFT_CURRENCY", GLB_SOFT_CURRENCY);
    store.setInt("SO_TICKET_CURRENCY", GLB_TICKET_CURRENCY);
    store.setBool("SO_RATEBOX_STATUS", GLB_RATEBOX_STATUS);
    store.setBool("SO_PERSONALIZED_ADS", GLB_PERSONALIZED_ADS);
}

void Data::SO_SAVE_FREEBAR_VALUES() {
    LocalStore& store = openStore(SO_FREEBAR_VALUES, "FREEBAR_VALUES");
    store.clear();
    writeFreebarValues(store);
    store.flush();
}

void Data::SO_GET_STATS() {
    LocalStore& store = openStore(SO_STATS, "SO_STATS");
    if (!store.has("SO_TOTAL_ADS_REWARDED")) return;
    GLB_TOTAL_ADS_REWARDED = store.getInt("SO_TOTAL_ADS_REWARDED").value_or(0);
    GLB_XP_AMOUNT = store.getInt("level_xp_amount").value_or(0);
    GLB_GENERAL_LEVEL_PLAYER = store.getInt("level_general_level_player").value_or(0);
    GLB_BEST_SCORE_CHALLENGE = store.getInt("best_score_challenge").value_or(0);
}

void Data::SO_SAVE_STATS() {
    LocalStore& store = openStore(SO_STATS, "SO_STATS");
    store.clear();
    store.setInt("SO_TOTAL_ADS_REWARDED", GLB_TOTAL_ADS_REWARDED);
    store.setInt("level_xp_amount", GLB_XP_AMOUNT);
    store.setInt("level_general_level_player", GLB_GENERAL_LEVEL_PLAYER);
    store.setInt("best_score_challenge", GLB_BEST_SCORE_CHALLENGE);
    store.flush();
}

void Data::SO_GET_CORE_DATES() {
    LocalStore& store = openStore(SO_CORE_DATES, "SO_CORE_DATES");
    const Date now = runtime().clock().nowDateMs();
    GLB_DATE_RELOAD_TICKETS = store.getDate("DATE_RELOAD_TICKETS").value_or(now);
    GLB_END_SESSION_DATE = store.getDate("END_SESSION_DATE").value_or(now);
    GLB_START_SESSION_DATE = now;  // every read opens a session
    GLB_TOTAL_TIME_PLAYED = store.getInt("SO_TOTAL_TIME_PLAYED").value_or(0);
}

void Data::SO_SAVE_CORE_DATES() {
    LocalStore& store = openStore(SO_CORE_DATES, "SO_CORE_DATES");
    store.clear();
    GLB_END_SESSION_DATE = runtime().clock().nowDateMs();
    // A session that ends before it began (the clock was set back) adds nothing; it never takes
    // time off what was played.
    GLB_TOTAL_TIME_PLAYED += std::max(0, Shell::TIMESPAN_CALCULATOR(GLB_START_SESSION_DATE, GLB_END_SESSION_DATE));
    store.setDate("DATE_RELOAD_TICKETS", GLB_DATE_RELOAD_TICKETS);
    store.setDate("END_SESSION_DATE", GLB_END_SESSION_DATE);
    store.setDate("START_SESSION_DATE", GLB_START_SESSION_DATE);
    store.setInt("SO_TOTAL_TIME_PLAYED", GLB_TOTAL_TIME_PLAYED);
    store.flush();
}

void Data::SO_GET_DATE_FIRST_LAUNCH() {
    LocalStore& store = openStore(SO_FIRST_LAUNCH_DATE, "SO_FIRST_LAUNCH_DATE");
    if (auto stored = store.getDate("very_first_launch_date")) GLB_DATE_FIRST_LAUNCH = *stored;
    const Date now = runtime().clock().nowDateMs();
    if (now - GLB_DATE_FIRST_LAUNCH > kFirstLaunchMaxAgeMs) {
        GLB_DATE_FIRST_LAUNCH = now;
        SO_SAVE_DATE_FIRST_LAUNCH();
    }
}

void Data::SO_SAVE_DATE_FIRST_LAUNCH() {
    LocalStore& store = openStore(SO_FIRST_LAUNCH_DATE, "SO_FIRST_LAUNCH_DATE");
    store.clear();
    store.setDate("very_first_launch_date", GLB_DATE_FIRST_LAUNCH);
    store.flush();
}

}  // namespace vimble
