// Opening the store file (and setting a bad one aside), loading every store, and saving one store
// as one transaction.
#include "runtime/storage/StoreDatabase.hpp"

#include <sqlite3.h>

#include <cmath>
#include <iostream>
#include <limits>

#include "runtime/storage/StoreSchema.hpp"

namespace vimble {

namespace fs = std::filesystem;
using sqlite::ColumnType;
using sqlite::SqliteError;

void reportToStandardError(const std::string& message) {
    std::cerr << message << '\n';
}

// What one try at opening the file came to.
struct StoreDatabase::Attempt {
    enum Outcome { Usable, BadFile, CannotUse } outcome;
    std::string why;  // for BadFile and CannotUse
};

namespace {

// Rollback journal, not WAL: the file at rest is one file, so moving a bad file aside, copying it
// off a device or reading it in a read-only folder needs no -wal or -shm companions. Saves are
// rare (when the game goes to the background), so WAL's faster commits buy nothing. FULL syncs
// the journal before the file is changed and the file before the journal goes, so a save
// survives a crash or a power cut whole, or not at all.
constexpr const char* kConnectionSetup = "PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE;";

// Files SQLite keeps beside the database; they travel with it when it is moved aside, so that a
// stale journal is never played back into the new file.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

std::optional<StoreValue> decode(StoreType type, const sqlite::Statement& row, int column) {
    const ColumnType kind = row.columnType(column);
    switch (type) {
        case StoreType::Integer: {
            if (kind != ColumnType::Integer) return std::nullopt;
            const std::int64_t v = row.columnInt64(column);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return StoreValue(static_cast<std::int32_t>(v));
        }
        case StoreType::Real:
            if (kind == ColumnType::Null) return StoreValue(std::numeric_limits<double>::quiet_NaN());
            if (kind != ColumnType::Real && kind != ColumnType::Integer) return std::nullopt;
            return StoreValue(row.columnDouble(column));
        case StoreType::Boolean: {
            if (kind != ColumnType::Integer) return std::nullopt;
            const std::int64_t v = row.columnInt64(column);
            if (v != 0 && v != 1) return std::nullopt;
            return StoreValue(v == 1);
        }
        case StoreType::Text:
            if (kind != ColumnType::Text) return std::nullopt;
            return StoreValue(row.columnText(column));
        case StoreType::Date:
            if (kind != ColumnType::Integer) return std::nullopt;
            return StoreValue(DateValue{row.columnInt64(column)});
        case StoreType::Json: {
            if (kind != ColumnType::Text) return std::nullopt;
            nlohmann::json parsed = nlohmann::json::parse(row.columnText(column), nullptr, false);
            if (parsed.is_discarded()) return std::nullopt;
            return StoreValue(std::move(parsed));
        }
    }
    return std::nullopt;
}

void bindValue(sqlite::Statement& statement, int index, const StoreValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                statement.bindInt64(index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                if (std::isnan(v)) {
                    statement.bindNull(index);
                } else {
                    statement.bindDouble(index, v);
                }
            } else if constexpr (std::is_same_v<T, bool>) {
                statement.bindInt64(index, v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::string>) {
                statement.bindText(index, v);
            } else if constexpr (std::is_same_v<T, DateValue>) {
                statement.bindInt64(index, v.ms);
            } else {
                // Text that is not UTF-8 is written with replacement characters rather than failing.
                statement.bindText(index, v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            }
        },
        value);
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

}  // namespace

StoreDatabase::StoreDatabase(OpenKey, fs::path dataDir, StorageReporter report)
    : dataDir_(std::move(dataDir)), file_(dataDir_ / kFileName), report_(std::move(report)) {
    if (!report_) report_ = reportToStandardError;
}

StoreDatabase::~StoreDatabase() = default;

// Errors that say the bytes cannot serve as our file; others (busy, locked, no memory, a
// read-only folder) leave the file where it is.
StoreDatabase::Attempt StoreDatabase::classify(const SqliteError& e) {
    switch (e.primaryCode()) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return {Attempt::BadFile, std::string("is damaged (") + e.what() + ")"};
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return {Attempt::BadFile, std::string("cannot be read (") + e.what() + ")"};
        default:
            return {Attempt::CannotUse, std::string("cannot be used (") + e.what() + ")"};
    }
}

std::unique_ptr<StoreDatabase> StoreDatabase::open(const fs::path& dataDir, StorageReporter report) {
    auto database = std::make_unique<StoreDatabase>(OpenKey{}, dataDir, std::move(report));
    database->openFile();
    return database;
}

std::unique_ptr<StoreDatabase> StoreDatabase::readOnly(const fs::path& dataDir, StorageReporter report) {
    auto database = std::make_unique<StoreDatabase>(OpenKey{}, dataDir, std::move(report));
    StoreDatabase& db = *database;
    db.openState_ = OpenState::MemoryOnly;
    db.memoryOnlyReason_ = db.file_.string() + " is open only to be read";
    std::error_code ec;
    if (!fs::is_regular_file(db.file_, ec)) return database;  // nothing saved yet
    try {
        db.db_ = sqlite::Connection::openReadOnly(db.file_);
        const store_schema::Inspection found = store_schema::inspect(db.db_);
        if (found.verdict == store_schema::Verdict::Ours)
            db.loadStores();
        else if (found.verdict != store_schema::Verdict::Empty)
            db.report_("stores: " + db.file_.string() + " cannot be read as the game's stores (" + found.detail + ")");
    } catch (const SqliteError& e) {
        db.report_("stores: " + db.file_.string() + " cannot be read (" + e.what() + ")");
    }
    db.db_.close();
    return database;
}

LocalStore& StoreDatabase::store(const std::string& name) {
    auto it = stores_.find(name);
    if (it == stores_.end()) it = stores_.emplace(name, std::make_unique<LocalStore>(*this, name)).first;
    return *it->second;
}

void StoreDatabase::openFile() {
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (!fs::is_directory(dataDir_, ec)) {
        useMemoryOnly("the folder " + dataDir_.string() + " cannot be made");
        return;
    }
    // A second try only follows a bad file moved aside, so it starts from no file.
    for (int tries = 0; tries < 2; ++tries) {
        const Attempt attempt = tryOpen();
        switch (attempt.outcome) {
            case Attempt::Usable:
                return;
            case Attempt::CannotUse:
                useMemoryOnly(file_.string() + " " + attempt.why);
                return;
            case Attempt::BadFile:
                stores_.clear();
                if (!moveAside(attempt.why)) return;
                break;
        }
    }
    useMemoryOnly(file_.string() + " cannot be made afresh");
}

StoreDatabase::Attempt StoreDatabase::tryOpen() {
    std::error_code ec;
    const bool existed = fs::exists(fs::symlink_status(file_, ec));
    if (existed && !fs::is_regular_file(file_, ec)) return {Attempt::BadFile, "cannot be read (not a file)"};
    try {
        db_ = sqlite::Connection::open(file_, true);
    } catch (const SqliteError& e) {
        if (existed) return classify(e);
        return {Attempt::CannotUse, std::string("cannot be created (") + e.what() + ")"};
    }
    try {
        const store_schema::Inspection found = store_schema::inspect(db_);
        switch (found.verdict) {
            case store_schema::Verdict::Damaged:
                return {Attempt::BadFile, "is damaged (" + found.detail + ")"};
            case store_schema::Verdict::Foreign:
                return {Attempt::BadFile, "is not a store file of this game (" + found.detail + ")"};
            case store_schema::Verdict::Empty:
                db_.exec(kConnectionSetup);
                store_schema::create(db_);
                if (openState_ != OpenState::MovedAside) openState_ = OpenState::Created;
                return {Attempt::Usable, {}};
            case store_schema::Verdict::Ours:
                db_.exec(kConnectionSetup);
                loadStores();
                if (openState_ != OpenState::MovedAside) openState_ = OpenState::Opened;
                return {Attempt::Usable, {}};
        }
    } catch (const SqliteError& e) {
        return classify(e);
    }
    return {Attempt::CannotUse, "cannot be checked"};
}

void StoreDatabase::loadStores() {
    sqlite::Statement rows = db_.prepare("SELECT store, key, type, value FROM store_value");
    while (rows.step()) {
        // A row of an unknown kind, or whose value does not fit its kind, is left out: that key
        // reads as absent and the next save of its store drops it.
        const std::optional<StoreType> type = typeFromName(rows.columnText(2));
        if (!type) continue;
        std::optional<StoreValue> value = decode(*type, rows, 3);
        if (!value) continue;
        store(rows.columnText(0)).loadValue(rows.columnText(1), std::move(*value));
    }
}

bool StoreDatabase::moveAside(const std::string& why) {
    db_.close();
    std::error_code ec;
    fs::path target;
    for (int n = 1;; ++n) {
        target = withSuffix(file_, ".damaged-" + std::to_string(n));
        if (!fs::exists(fs::symlink_status(target, ec))) break;
    }
    fs::rename(file_, target, ec);
    if (ec) {
        // Never write over a file we could not keep: play on without saving.
        useMemoryOnly(file_.string() + " " + why + " and cannot be moved aside (" + ec.message() + ")");
        report_("stores: " + memoryOnlyReason_ + "; starting with empty stores that will not be saved");
        saveFaultReported_ = true;
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file_, suffix);
        if (fs::exists(fs::symlink_status(companion, ec)))
            fs::rename(companion, withSuffix(target, suffix), ec);
    }
    openState_ = OpenState::MovedAside;
    movedAsideTo_ = target;
    report_("stores: " + file_.string() + " " + why + "; moved it to " + target.filename().string() +
            " and started with empty stores");
    return true;
}

void StoreDatabase::useMemoryOnly(const std::string& why) {
    db_.close();
    openState_ = OpenState::MemoryOnly;
    memoryOnlyReason_ = why;
}

std::vector<std::string> StoreDatabase::storeNames() const {
    std::vector<std::string> names;
    for (const auto& [storeName, store] : stores_) names.push_back(storeName);
    return names;
}

StorageResult StoreDatabase::save(LocalStore& store) {
    if (openState_ == OpenState::MemoryOnly) return saveFailed(store.name(), memoryOnlyReason_);
    try {
        writeStore(store);
    } catch (const SqliteError& e) {
        db_.rollbackQuietly();
        return saveFailed(store.name(), e.what());
    }
    store.markSaved();
    saveFaultReported_ = false;
    return StorageResult::success();
}

void StoreDatabase::writeStore(const LocalStore& store) {
    // Store names and keys are data: they only ever travel as bound parameters.
    db_.exec("BEGIN IMMEDIATE");
    sqlite::Statement erase = db_.prepare("DELETE FROM store_value WHERE store = ?1");
    erase.bindText(1, store.name());
    erase.step();
    sqlite::Statement insert =
        db_.prepare("INSERT INTO store_value(store, key, type, value) VALUES (?1, ?2, ?3, ?4)");
    for (const auto& [key, value] : store.values()) {
        insert.reset();
        insert.bindText(1, store.name());
        insert.bindText(2, key);
        insert.bindText(3, typeName(typeOf(value)));
        bindValue(insert, 4, value);
        insert.step();
    }
    db_.exec("COMMIT");
}

StorageResult StoreDatabase::saveFailed(const std::string& storeName, const std::string& why) {
    std::string message =
        "stores: cannot save \"" + storeName + "\": " + why + "; its values are kept in memory only";
    // One report per run of failures: a game saving four stores at every pause must not repeat it.
    if (!saveFaultReported_) {
        report_(message);
        saveFaultReported_ = true;
    }
    return StorageResult::failure(std::move(message));
}

}  // namespace vimble
