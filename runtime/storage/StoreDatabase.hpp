// The one database file in the private storage folder that holds every named local store.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/storage/LocalStore.hpp"
#include "runtime/storage/Sqlite.hpp"
#include "runtime/storage/StorageResult.hpp"

namespace vimble {

// Receives each storage fault as one line of text. The default writes it to standard error;
// tests pass their own to capture it.
using StorageReporter = std::function<void(const std::string& message)>;
void reportToStandardError(const std::string& message);

class StoreDatabase {
public:
    static constexpr const char* kFileName = "stores.sqlite";

    // How the file was found at open.
    enum class OpenState {
        Opened,      // the stores saved before were read
        Created,     // no file yet: empty stores
        MovedAside,  // a damaged, foreign or unreadable file was moved aside: empty stores
        MemoryOnly,  // the folder cannot be written or the file cannot be used: saves fail
    };

    // Never fails: whatever the folder holds, the game gets stores to play with. Faults are told
    // to `report`, once each.
    static std::unique_ptr<StoreDatabase> open(const std::filesystem::path& dataDir,
                                               StorageReporter report = reportToStandardError);
    // The stores as saved, for looking at them while the game runs: the file is never created,
    // changed or moved aside, and nothing can be saved. A file that cannot be read gives empty
    // stores and one report.
    static std::unique_ptr<StoreDatabase> readOnly(const std::filesystem::path& dataDir,
                                                   StorageReporter report = reportToStandardError);
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;
    ~StoreDatabase();

    // The same name always gives the same store; the reference lives as long as the database.
    LocalStore& store(const std::string& name);
    // Runs `saves`; the stores it flushes are written when it returns, in one transaction: a step
    // that saves several stores (the first start, a pause) syncs the disk once instead of once a
    // store, and the file holds all of them or none. A flush inside answers at once that it was
    // taken; this answers for the write. A failed write keeps every store to be written with the
    // next save, as a failed flush does. Nested calls are written by the outermost.
    StorageResult saveTogether(const std::function<void()>& saves);
    // Every store opened so far or found in the file, sorted by name.
    std::vector<std::string> storeNames() const;

    OpenState openState() const { return openState_; }
    // Where a bad file went, when openState() is MovedAside.
    const std::optional<std::filesystem::path>& movedAsideTo() const { return movedAsideTo_; }
    const std::filesystem::path& file() const { return file_; }

private:
    // Only open() builds a database; the key keeps the constructor usable by make_unique.
    struct OpenKey {
        explicit OpenKey() = default;
    };

public:
    StoreDatabase(OpenKey, std::filesystem::path dataDir, StorageReporter report);

private:
    friend class LocalStore;
    struct Attempt;

    // A save that could not be written: the store's keys as they were flushed, and the store's
    // revision then, so that a store changed again since stays unsaved after the retry.
    struct PendingSave {
        LocalStore::Values values;
        std::uint64_t revision;
    };

    void openFile();
    Attempt tryOpen();
    static Attempt classify(const sqlite::SqliteError& e);
    std::optional<std::string> createLayout(bool fileExisted);
    void loadStores();
    void readAll(sqlite::Connection connection);
    void readRolledBackCopy();
    // Moves the file (and any journal beside it) to the first free stores.sqlite.damaged-<n>; false,
    // with the reason in `failure`, when it cannot be moved.
    bool moveAside(std::string& failure);
    bool moveAsideAtOpen(const std::string& why);
    // Why a failed write shows the file itself to be damaged, or nothing when the fault lies
    // elsewhere (a lock, a full disk, a read-only place).
    std::optional<std::string> damageShownBy(const sqlite::SqliteError& e) const;
    bool startAfresh(const std::string& why);
    void useMemoryOnly(const std::string& why);
    StorageResult save(LocalStore& store);
    // Writes every save waiting (with everyStore, every other store's last saved keys first) in
    // one transaction; `storeName` is the one a failure names.
    StorageResult writeWaitingSaves(const std::string& storeName);
    void writeStores(bool everyStore);
    StorageResult saveFailed(const std::string& storeName, const std::string& why);

    std::filesystem::path dataDir_;
    std::filesystem::path file_;
    StorageReporter report_;
    sqlite::Connection db_;
    OpenState openState_ = OpenState::Created;
    std::optional<std::filesystem::path> movedAsideTo_;
    std::string memoryOnlyReason_;  // why nothing can be saved, when openState_ is MemoryOnly
    bool saveFaultReported_ = false;
    std::map<std::string, std::unique_ptr<LocalStore>, std::less<>> stores_;
    // Saves not written yet, by store name: those that failed, written again with the next save of
    // any store, and those taken while saveTogether runs.
    std::map<std::string, PendingSave, std::less<>> pendingSaves_;
    bool savingTogether_ = false;
    std::optional<std::string> lastSavedTogether_;
};

}  // namespace vimble
