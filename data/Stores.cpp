// The player's named stores: what each holds, and when it is read and written. Each store's keys,
// kinds and record fields are listed once, in its table; reading and writing go through the table.
#include <algorithm>
#include <span>
#include <stdexcept>
#include <variant>

#include "data/Data.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {

// 12 days: a first-launch date older than this is taken as a new first launch.
constexpr Date kFirstLaunchMaxAgeMs = 1'036'800'000;

// What a key missing from an existing store reads as.
enum class Missing {
    Empty,  // 0, false or an absent text
    Keep,   // the record keeps its value
    Now,    // a date: the moment of reading
};

struct StoredField {
    const char* key;
    std::variant<std::int32_t PlayerRecord::*, bool PlayerRecord::*, OptionalText PlayerRecord::*,
                 Date PlayerRecord::*>
        field;
    Missing missing = Missing::Empty;
    bool readBack = true;  // false: written for the record, never read into the game
};

struct StoreTable {
    const char* name;
    std::span<const StoredField> fields;
};

constexpr StoredField kFreebarFields[] = {
    {"SO_User_ID", &PlayerRecord::GLB_User_ID},
    {"SO_HARD_CURRENCY", &PlayerRecord::GLB_HARD_CURRENCY},
    {"SO_SOFT_CURRENCY", &PlayerRecord::GLB_SOFT_CURRENCY},
    {"SO_TICKET_CURRENCY", &PlayerRecord::GLB_TICKET_CURRENCY},
    {"SO_RATEBOX_STATUS", &PlayerRecord::GLB_RATEBOX_STATUS},
    {"SO_PERSONALIZED_ADS", &PlayerRecord::GLB_PERSONALIZED_ADS},
};
constexpr StoredField kStatsFields[] = {
    {"SO_TOTAL_ADS_REWARDED", &PlayerRecord::GLB_TOTAL_ADS_REWARDED},
    {"level_xp_amount", &PlayerRecord::GLB_XP_AMOUNT},
    {"level_general_level_player", &PlayerRecord::GLB_GENERAL_LEVEL_PLAYER},
    {"best_score_challenge", &PlayerRecord::GLB_BEST_SCORE_CHALLENGE},
};
constexpr StoredField kCoreDatesFields[] = {
    {"DATE_RELOAD_TICKETS", &PlayerRecord::GLB_DATE_RELOAD_TICKETS, Missing::Now},
    {"END_SESSION_DATE", &PlayerRecord::GLB_END_SESSION_DATE, Missing::Now},
    // Every read opens a session: its start is now, whatever was stored.
    {"START_SESSION_DATE", &PlayerRecord::GLB_START_SESSION_DATE, Missing::Now, false},
    {"SO_TOTAL_TIME_PLAYED", &PlayerRecord::GLB_TOTAL_TIME_PLAYED},
};
constexpr StoredField kFirstLaunchFields[] = {
    {"very_first_launch_date", &PlayerRecord::GLB_DATE_FIRST_LAUNCH, Missing::Keep},
};

constexpr StoreTable kFreebarValues{"FREEBAR_VALUES", kFreebarFields};
constexpr StoreTable kStats{"SO_STATS", kStatsFields};
constexpr StoreTable kCoreDates{"SO_CORE_DATES", kCoreDatesFields};
constexpr StoreTable kFirstLaunchDate{"SO_FIRST_LAUNCH_DATE", kFirstLaunchFields};

// The tutorial step is no record field: the store answers it, and a save always writes 3.
constexpr const char* kTutoStepStore = "TutoStep";
constexpr const char* kTutoStepKey = "Tutostep_number";

template <class T>
const char* keyOf(const StoreTable& table, T PlayerRecord::*field) {
    for (const StoredField& f : table.fields)
        if (auto* p = std::get_if<T PlayerRecord::*>(&f.field); p && *p == field) return f.key;
    throw std::logic_error(std::string("the store ") + table.name + " holds no such field");
}

std::optional<std::int32_t> read(const LocalStore& s, std::string_view key, std::int32_t) {
    return s.getInt(key);
}
std::optional<bool> read(const LocalStore& s, std::string_view key, bool) {
    return s.getBool(key);
}
std::optional<Date> read(const LocalStore& s, std::string_view key, Date) {
    return s.getDate(key);
}

void readFields(const LocalStore& store, const StoreTable& table, PlayerRecord& record, Date now) {
    for (const StoredField& f : table.fields) {
        if (!f.readBack) continue;
        std::visit(
            [&](auto member) {
                auto& value = record.*member;
                using T = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<T, OptionalText>) {
                    if (auto text = store.getText(f.key); text || f.missing == Missing::Empty) value = text;
                } else if (auto stored = read(store, f.key, T{})) {
                    value = *stored;
                } else if (f.missing == Missing::Empty) {
                    value = T{};
                } else if (f.missing == Missing::Now) {
                    if constexpr (std::is_same_v<T, Date>) value = now;
                }
            },
            f.field);
    }
}

void writeFields(LocalStore& store, const StoreTable& table, const PlayerRecord& record) {
    for (const StoredField& f : table.fields) {
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, OptionalText>) {
                    if (value) store.setText(f.key, *value);  // an absent text is not stored
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    store.setInt(f.key, value);
                } else if constexpr (std::is_same_v<T, bool>) {
                    store.setBool(f.key, value);
                } else {
                    store.setDate(f.key, value);
                }
            },
            f.field);
    }
}

}  // namespace

LocalStore& Data::openStore(LocalStore*& handle, const char* storeName) {
    if (!handle) handle = &runtime().stores().store(storeName);
    return *handle;
}

std::optional<std::int32_t> Data::storedTutoStep() {
    return openStore(SO_TutoStep, kTutoStepStore).getInt(kTutoStepKey);
}

void Data::storeFirstTutoStep() {
    LocalStore& store = openStore(SO_TutoStep, kTutoStepStore);
    if (store.has(kTutoStepKey)) return;
    store.setInt(kTutoStepKey, 1);
    store.flush();
}

void Data::SO_SAVE_TUTO_STEP() {
    LocalStore& store = openStore(SO_TutoStep, kTutoStepStore);
    store.clear();
    store.setInt(kTutoStepKey, 3);  // always 3: the terms screen is done
    store.flush();
}

void Data::INIT_or_COLLECT_FREEBARVALUES() {
    LocalStore& store = openStore(SO_FREEBAR_VALUES, kFreebarValues.name);
    if (!store.has(keyOf(kFreebarValues, &PlayerRecord::GLB_HARD_CURRENCY))) {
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
    readFields(store, kFreebarValues, *this, runtime().clock().nowDateMs());
}

void Data::writeFreebarValues(LocalStore& store) {
    writeFields(store, kFreebarValues, *this);
}

void Data::SO_SAVE_FREEBAR_VALUES() {
    LocalStore& store = openStore(SO_FREEBAR_VALUES, kFreebarValues.name);
    store.clear();
    writeFreebarValues(store);
    store.flush();
}

void Data::SO_GET_STATS() {
    LocalStore& store = openStore(SO_STATS, kStats.name);
    if (!store.has(keyOf(kStats, &PlayerRecord::GLB_TOTAL_ADS_REWARDED))) return;
    readFields(store, kStats, *this, runtime().clock().nowDateMs());
}

void Data::SO_SAVE_STATS() {
    LocalStore& store = openStore(SO_STATS, kStats.name);
    store.clear();
    writeFields(store, kStats, *this);
    store.flush();
}

void Data::SO_GET_CORE_DATES() {
    LocalStore& store = openStore(SO_CORE_DATES, kCoreDates.name);
    const Date now = runtime().clock().nowDateMs();
    readFields(store, kCoreDates, *this, now);
    GLB_START_SESSION_DATE = now;  // every read opens a session
}

void Data::SO_SAVE_CORE_DATES() {
    LocalStore& store = openStore(SO_CORE_DATES, kCoreDates.name);
    store.clear();
    GLB_END_SESSION_DATE = runtime().clock().nowDateMs();
    // A session that ends before it began (the clock was set back) adds nothing; it never takes
    // time off what was played.
    GLB_TOTAL_TIME_PLAYED +=
        std::max(0, Shell::TIMESPAN_CALCULATOR(GLB_START_SESSION_DATE, GLB_END_SESSION_DATE));
    writeFields(store, kCoreDates, *this);
    store.flush();
}

void Data::SO_GET_DATE_FIRST_LAUNCH() {
    LocalStore& store = openStore(SO_FIRST_LAUNCH_DATE, kFirstLaunchDate.name);
    const Date now = runtime().clock().nowDateMs();
    readFields(store, kFirstLaunchDate, *this, now);
    if (now - GLB_DATE_FIRST_LAUNCH > kFirstLaunchMaxAgeMs) {
        GLB_DATE_FIRST_LAUNCH = now;
        SO_SAVE_DATE_FIRST_LAUNCH();
    }
}

void Data::SO_SAVE_DATE_FIRST_LAUNCH() {
    LocalStore& store = openStore(SO_FIRST_LAUNCH_DATE, kFirstLaunchDate.name);
    store.clear();
    writeFields(store, kFirstLaunchDate, *this);
    store.flush();
}

}  // namespace vimble
