// Opening the store file (and setting a bad one aside), loading every store, and saving one store
// as one transaction.
#include "runtime/storage/StoreDatabase.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <iostream>
#include <utility>

#include "runtime/storage/JournalCopy.hpp"
#include "runtime/storage/StoreCell.hpp"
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
    // Unreadable: the file may hold a good save that cannot be reached now; it is kept and told.
    enum Outcome { Usable, BadFile, Unreadable, CannotUse } outcome;
    std::string why;  // for all but Usable
};

namespace {

// Rollback journal, not WAL: the file at rest is one file, so moving a bad file aside, copying it
// off a device or reading it in a read-only folder needs no -wal or -shm companions. Saves are
// rare (when the game goes to the background), so WAL's faster commits buy nothing. FULL syncs
// the journal before the file is changed and the file before the journal goes, so a save
// survives a crash or a power cut whole, or not at all; EXTRA also syncs the folder once the
// journal is removed, since a removal still in the page cache comes back after a power cut, and
// the next start would roll a save that had returned back.
constexpr const char* kConnectionSetup = "PRAGMA synchronous = EXTRA; PRAGMA journal_mode = DELETE;";

// Files SQLite keeps beside the database; they travel with it when it is moved aside, so that a
// stale journal is never played back into the new file.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

StoreCell readCell(const sqlite::Statement& row, int column) {
    StoreCell cell{.kind = row.columnType(column)};
    switch (cell.kind) {
        case ColumnType::Integer:
            cell.integer = row.columnInt64(column);
            break;
        case ColumnType::Real:
            cell.real = row.columnDouble(column);
            break;
        case ColumnType::Text:
            cell.text = row.columnText(column);
            break;
        case ColumnType::Blob:
        case ColumnType::Null:
            break;
    }
    return cell;
}

void bindCell(sqlite::Statement& statement, int index, const StoreCell& cell) {
    switch (cell.kind) {
        case ColumnType::Integer:
            statement.bindInt64(index, cell.integer);
            break;
        case ColumnType::Real:
            statement.bindDouble(index, cell.real);
            break;
        case ColumnType::Text:
        case ColumnType::Blob:
            statement.bindText(index, cell.text);
            break;
        case ColumnType::Null:
            statement.bindNull(index);
            break;
    }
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

// Only errors that say the bytes themselves cannot serve as our file set it aside. Any other
// (an I/O error, a folder or a link in place of the journal, no permission, busy, no memory) may
// come from around a good save, so the file is kept as it is for the next start.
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
            return {Attempt::Unreadable, std::string("cannot be read (") + e.what() + ")"};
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
    // Nothing saved yet, or nothing the game would read as its own (a link, a folder).
    if (!fs::is_regular_file(fs::symlink_status(db.file_, ec))) return database;
    try {
        db.readAll(sqlite::Connection::openReadOnly(db.file_));
    } catch (const SqliteError& e) {
        db.db_.close();
        if (e.code() == SQLITE_READONLY_ROLLBACK)
            db.readRolledBackCopy();
        else
            db.report_("stores: " + db.file_.string() + " cannot be read (" + e.what() + ")");
    }
    return database;
}

void StoreDatabase::readAll(sqlite::Connection connection) {
    db_ = std::move(connection);
    const store_schema::Inspection found = store_schema::inspect(db_);
    if (found.verdict == store_schema::Verdict::Ours)
        loadStores();
    else if (found.verdict != store_schema::Verdict::Empty)
        report_("stores: " + file_.string() + " cannot be read as the game's stores (" + found.detail + ")");
    db_.close();
}

// A save was cut short (the game was killed mid-save) and nobody has opened the file since. The
// journal must be played back before the file reads right, and that is a write: it happens in a
// private copy, so the game's file stays exactly as it is until the game itself opens it.
void StoreDatabase::readRolledBackCopy() {
    std::string why;
    const std::unique_ptr<JournalCopy> copy = JournalCopy::take(file_, why);
    if (!copy) {
        report_("stores: " + file_.string() + " was left in the middle of a save and " + why);
        return;
    }
    try {
        stores_.clear();
        readAll(sqlite::Connection::open(copy->file(), false));
    } catch (const SqliteError& e) {
        db_.close();
        report_("stores: " + file_.string() + " was left in the middle of a save and cannot be read (" +
                e.what() + ")");
    }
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
            case Attempt::Unreadable:
                stores_.clear();
                useMemoryOnly(file_.string() + " " + attempt.why);
                report_("stores: " + memoryOnlyReason_ +
                        "; it is kept as it is, and the game plays with empty stores that will not be saved");
                saveFaultReported_ = true;
                return;
            case Attempt::BadFile:
                stores_.clear();
                if (!moveAsideAtOpen(attempt.why)) return;
                break;
        }
    }
    useMemoryOnly(file_.string() + " cannot be made afresh");
}

StoreDatabase::Attempt StoreDatabase::tryOpen() {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file_, ec);
    const bool existed = fs::exists(status);
    // A link is foreign whatever it points to: the game's saves never go into a file elsewhere.
    if (fs::is_symlink(status)) return {Attempt::BadFile, "is not a store file of this game (a link)"};
    if (existed && !fs::is_regular_file(status)) return {Attempt::BadFile, "cannot be read (not a file)"};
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
                if (auto failed = createLayout(existed)) return {Attempt::CannotUse, *failed};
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

// An empty file holds nothing of the player's, so failing to write the layout into it says that
// the disk is full or the place is read-only, not that a store is damaged: nothing is set aside,
// and a file this start made is taken away again, so the next start with room begins afresh.
std::optional<std::string> StoreDatabase::createLayout(bool fileExisted) {
    try {
        db_.exec(kConnectionSetup);
        store_schema::create(db_);
        return std::nullopt;
    } catch (const SqliteError& e) {
        db_.close();
        std::error_code ec;
        if (!fileExisted && fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) == 0) {
            fs::remove(file_, ec);
            for (const char* suffix : kCompanionSuffixes) fs::remove(withSuffix(file_, suffix), ec);
        }
        return std::string("cannot be created (") + e.what() + ")";
    }
}

void StoreDatabase::loadStores() {
    sqlite::Statement rows = db_.prepare("SELECT store, key, type, value FROM store_value");
    while (rows.step()) {
        // A row of an unknown kind, or whose value does not fit its kind, is left out: that key
        // reads as absent and the next save of its store drops it.
        const std::optional<StoreType> type = typeFromName(rows.columnText(2));
        if (!type) continue;
        std::optional<StoreValue> value = decodeCell(*type, readCell(rows, 3));
        if (!value) continue;
        store(rows.columnText(0)).loadValue(rows.columnText(1), *value);
    }
}

bool StoreDatabase::moveAside(std::string& failure) {
    db_.close();
    std::error_code ec;
    fs::path target;
    for (int n = 1;; ++n) {
        target = withSuffix(file_, ".damaged-" + std::to_string(n));
        if (!fs::exists(fs::symlink_status(target, ec))) break;
    }
    fs::rename(file_, target, ec);
    if (ec) {
        failure = ec.message();
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file_, suffix);
        if (fs::exists(fs::symlink_status(companion, ec)))
            fs::rename(companion, withSuffix(target, suffix), ec);
    }
    openState_ = OpenState::MovedAside;
    movedAsideTo_ = target;
    return true;
}

bool StoreDatabase::moveAsideAtOpen(const std::string& why) {
    std::string failure;
    if (!moveAside(failure)) {
        // Never write over a file we could not keep: play on without saving.
        useMemoryOnly(file_.string() + " " + why + " and cannot be moved aside (" + failure + ")");
        report_("stores: " + memoryOnlyReason_ + "; starting with empty stores that will not be saved");
        saveFaultReported_ = true;
        return false;
    }
    report_("stores: " + file_.string() + " " + why + "; moved it to " + movedAsideTo_->filename().string() +
            " and started with empty stores");
    return true;
}

std::optional<std::string> StoreDatabase::damageShownBy(const SqliteError& e) const {
    const int code = e.primaryCode();
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return std::string("is damaged (") + e.what() + ")";
    // Read-only though the file and its folder may be written: the file's own header forbids
    // writes (a write version above 2), which no file of ours has. The extended codes (a journal
    // that cannot be played back, a folder that takes no files) blame what lies around the file.
    if (e.code() == SQLITE_READONLY && ::access(file_.c_str(), W_OK) == 0 &&
        ::access(dataDir_.c_str(), W_OK) == 0)
        return std::string("is damaged: it refuses every write (") + e.what() + ")";
    return std::nullopt;
}

// The file read well at open but refuses a write as damaged: the damage lies where the checks at
// open do not look (a header field, an index). It goes aside like a file found damaged at open,
// and a new file takes every store as it was last read or saved, so the player loses nothing.
bool StoreDatabase::startAfresh(const std::string& why) {
    std::string failure;
    if (!moveAside(failure)) {
        useMemoryOnly(file_.string() + " " + why + " and cannot be moved aside (" + failure + ")");
        return false;
    }
    try {
        db_ = sqlite::Connection::open(file_, true);
        db_.exec(kConnectionSetup);
        store_schema::create(db_);
    } catch (const SqliteError& e) {
        useMemoryOnly(file_.string() + " cannot be made afresh (" + e.what() + ")");
        return false;
    }
    report_("stores: " + file_.string() + " " + why + "; moved it to " + movedAsideTo_->filename().string() +
            " and saved every store into a new file");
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
    // This save supersedes any earlier one of the same store that could not be written.
    pendingSaves_.insert_or_assign(store.name(), PendingSave{store.values(), store.revision()});
    if (savingTogether_) {
        lastSavedTogether_ = store.name();
        return StorageResult::success();
    }
    return writeWaitingSaves(store.name());
}

StorageResult StoreDatabase::saveTogether(const std::function<void()>& saves) {
    if (savingTogether_) {
        saves();
        return StorageResult::success();
    }
    savingTogether_ = true;
    lastSavedTogether_.reset();
    auto write = [this]() -> StorageResult {
        savingTogether_ = false;
        std::optional<std::string> last = std::exchange(lastSavedTogether_, std::nullopt);
        if (!last) return StorageResult::success();
        if (openState_ == OpenState::MemoryOnly) return saveFailed(*last, memoryOnlyReason_);
        return writeWaitingSaves(*last);
    };
    try {
        saves();
    } catch (...) {
        // What was saved before the fault still reaches the file.
        write();
        throw;
    }
    return write();
}

StorageResult StoreDatabase::writeWaitingSaves(const std::string& storeName) {
    try {
        try {
            writeStores(false);
        } catch (const SqliteError& e) {
            db_.rollbackQuietly();
            const std::optional<std::string> damage = damageShownBy(e);
            if (!damage || !startAfresh(*damage)) throw;
            writeStores(true);
        }
    } catch (const SqliteError& e) {
        db_.rollbackQuietly();
        return saveFailed(storeName, openState_ == OpenState::MemoryOnly ? memoryOnlyReason_ : e.what());
    }
    for (auto& [name, pending] : pendingSaves_)
        store(name).markSaved(pending.revision, std::move(pending.values));
    pendingSaves_.clear();
    saveFaultReported_ = false;
    return StorageResult::success();
}

void StoreDatabase::writeStores(bool everyStore) {
    // One transaction for every save waiting: this one, those taken together with it, and every
    // earlier one that failed (a lock held too long, a full disk), so those go in as soon as the
    // file takes writes again, and together or not at all.
    db_.exec("BEGIN IMMEDIATE");
    sqlite::Statement erase = db_.prepare("DELETE FROM store_value WHERE store = ?1");
    sqlite::Statement insert =
        db_.prepare("INSERT INTO store_value(store, key, type, value) VALUES (?1, ?2, ?3, ?4)");
    // Store names and keys are data: they only ever travel as bound parameters.
    auto write = [&](const std::string& storeName, const LocalStore::Values& values) {
        erase.reset();
        erase.bindText(1, storeName);
        erase.step();
        for (const auto& [key, value] : values) {
            insert.reset();
            insert.bindText(1, storeName);
            insert.bindText(2, key);
            insert.bindText(3, typeName(typeOf(value)));
            bindCell(insert, 4, encodeCell(value));
            insert.step();
        }
    };
    // A new file in place of a damaged one starts from what every store last read or saved.
    if (everyStore)
        for (const auto& [storeName, other] : stores_)
            if (!other->savedValues().empty()) write(storeName, other->savedValues());
    for (const auto& [storeName, pending] : pendingSaves_) write(storeName, pending.values);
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
