// The store file shared with other connections: a second game, or the driver reading the stores
// while the game writes. A lock makes the other side wait instead of failing, and a save cut short
// by a crash reads as the last whole save without the reader writing the file.
#include <sys/syscall.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/storage/StoreDatabase.hpp"
#include "tests/storage/StorageTestSupport.hpp"

namespace vimble::test {
namespace {

namespace fs = std::filesystem;

// A connection of another program, outside the store layer, that takes a lock and keeps it.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    void run(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
    }

private:
    sqlite3* db_ = nullptr;
};

// Waits until the thread `tid` of this process sleeps, as SQLite's busy wait does, or has ended.
// A bounded wait on a real peer: the lock must be let go only once the other side is waiting.
void waitUntilAsleepOrGone(pid_t tid) {
    const fs::path stat = "/proc/self/task/" + std::to_string(tid) + "/stat";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string line = readBytes(stat);
        const std::size_t name = line.rfind(')');
        if (line.empty() || name == std::string::npos) return;
        if (line.size() > name + 2 && line[name + 2] == 'S') return;
        std::this_thread::yield();
    }
}

// Runs `work` on a second thread while `other` holds a lock, lets the lock go once `work` waits
// for it, and returns when `work` is done.
void whileLocked(OtherConnection& other, const std::string& lockSql, const std::function<void()>& work) {
    other.run(lockSql);
    std::atomic<pid_t> workerTid{0};
    std::thread worker([&] {
        workerTid = static_cast<pid_t>(syscall(SYS_gettid));
        work();
    });
    while (workerTid == 0) std::this_thread::yield();
    waitUntilAsleepOrGone(workerTid);
    other.run("COMMIT");
    worker.join();
}

struct LockCase {
    const char* name;
    const char* lockSql;  // what the other connection holds
    bool gameSaves;       // true: the game saves; false: a read-only view reads
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

const LockCase kLocks[] = {
    {"another game in the middle of its save",
     "BEGIN IMMEDIATE; INSERT INTO store_value VALUES "
     "('OTHER', 'k', 'integer', 1);",
     true},
    {"another game committing", "BEGIN EXCLUSIVE;", true},
    {"a reader in the middle of reading", "BEGIN; SELECT count(*) FROM store_value;", true},
    {"the game committing, read by the driver", "BEGIN EXCLUSIVE;", false},
};

class StoreLockTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(StoreLockTest, TheOtherSideWaitsForTheLockAndLosesNothing) {
    TempFolder folder;
    ReportLog log;
    auto game = StoreDatabase::open(folder.path(), log.reporter());
    LocalStore& player = game->store("FREEBAR_VALUES");
    player.setInt("SO_HARD_CURRENCY", 10);
    ASSERT_TRUE(player.flush());

    OtherConnection other(game->file());
    bool saved = false;
    std::unique_ptr<StoreDatabase> view;
    player.setInt("SO_HARD_CURRENCY", 1310);
    whileLocked(other, GetParam().lockSql, [&] {
        if (GetParam().gameSaves)
            saved = player.flush().ok();
        else
            view = StoreDatabase::readOnly(folder.path(), log.reporter());
    });

    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    if (GetParam().gameSaves) {
        EXPECT_TRUE(saved);
        view = StoreDatabase::readOnly(folder.path(), log.reporter());
        EXPECT_EQ(view->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 1310);
    } else {
        EXPECT_EQ(view->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 10) << "the last save on disk";
    }
    if (std::string(GetParam().lockSql).find("OTHER") != std::string::npos) {
        EXPECT_EQ(view->store("OTHER").getInt("k"), 1) << "the other game's save is kept too";
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, StoreLockTest, ::testing::ValuesIn(kLocks),
                         [](const auto& param) { return caseName(param.param.name); });

// Leaves the file as a game killed in the middle of a save leaves it: pages of the new save
// already written into the file, and the journal that undoes them beside it.
void cutASaveShort(const fs::path& file) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // A one-page cache makes SQLite write changed pages into the file before the commit.
        const int rc = sqlite3_exec(db,
                                    "PRAGMA cache_size = 1; BEGIN;"
                                    "UPDATE store_value SET value = 'torn' || value WHERE type = 'text';"
                                    "DELETE FROM store_value WHERE key = 'SO_HARD_CURRENCY';",
                                    nullptr, nullptr, nullptr);
        _exit(rc == SQLITE_OK ? 0 : 1);  // killed: no commit, no rollback, the journal stays
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(StoreHotJournalTest, ASaveCutShortReadsAsTheLastWholeSaveAndTheFileIsLeftAsItIs) {
    TempFolder folder;
    const fs::path file = folder.path() / StoreDatabase::kFileName;
    const fs::path journal = folder.path() / "stores.sqlite-journal";
    {
        auto game = StoreDatabase::open(folder.path(), [](const std::string&) {});
        LocalStore& player = game->store("FREEBAR_VALUES");
        player.setInt("SO_HARD_CURRENCY", 1310);
        for (int k = 0; k < 40; ++k)
            player.setText("note_" + std::to_string(k), std::string(400, 'a' + k % 26));
        ASSERT_TRUE(player.flush());
    }
    const std::string whole = readBytes(file);
    cutASaveShort(file);
    ASSERT_TRUE(fs::exists(journal));
    const std::string torn = readBytes(file);
    const std::string journalBytes = readBytes(journal);
    ASSERT_NE(torn, whole) << "the cut-short save reached the file";

    ReportLog log;
    auto view = StoreDatabase::readOnly(folder.path(), log.reporter());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    const LocalStore& seen = view->store("FREEBAR_VALUES");
    EXPECT_EQ(seen.getInt("SO_HARD_CURRENCY"), 1310);
    EXPECT_EQ(seen.getText("note_3"), std::string(400, 'd'));
    EXPECT_EQ(seen.keys().size(), 41u);
    EXPECT_EQ(readBytes(file), torn) << "the view never writes the game's file";
    EXPECT_EQ(readBytes(journal), journalBytes);

    // The game itself plays the journal back when it opens the file, and finds the same.
    auto game = StoreDatabase::open(folder.path(), log.reporter());
    EXPECT_EQ(game->openState(), StoreDatabase::OpenState::Opened);
    EXPECT_EQ(game->store("FREEBAR_VALUES").values(), seen.values());
    EXPECT_FALSE(fs::exists(journal));
}

}  // namespace
}  // namespace vimble::test
