// A bad store file is set aside and reported once and the game starts afresh; a folder or file
// that cannot be written keeps the game playing, reports once, and loses nothing saved before.
#include <algorithm>
#include <random>

#include "runtime/storage/StoreDatabase.hpp"
#include "tests/storage/StorageTestSupport.hpp"

namespace vimble::test {
namespace {

namespace fs = std::filesystem;

// Leaves a sound store file with a few saved stores in `dir`.
void saveSomeStores(const fs::path& dir, int stores = 3, int keys = 4) {
    auto db = StoreDatabase::open(dir, [](const std::string&) {});
    for (int s = 0; s < stores; ++s) {
        LocalStore& store = db->store("STORE_" + std::to_string(s));
        for (int k = 0; k < keys; ++k)
            store.setText("key_" + std::to_string(k), std::string(300, char('a' + k)));
        ASSERT_TRUE(store.flush());
    }
}

struct BadFile {
    const char* name;
    const char* reportSays;  // a word the one report line must hold
    void (*make)(const fs::path& dir);
};

// Names the case in test output instead of its bytes.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

const fs::path kFile = StoreDatabase::kFileName;

const BadFile kBadFiles[] = {
    {"text file", "damaged",
     [](const fs::path& dir) { writeBytes(dir / kFile, "1.1.4\nthe player's notes\n"); }},
    {"random bytes", "damaged",
     [](const fs::path& dir) {
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& b : bytes) b = static_cast<char>(random());
         writeBytes(dir / kFile, bytes);
     }},
    {"pages overwritten", "damaged",
     [](const fs::path& dir) {
         saveSomeStores(dir, 40, 10);
         std::string bytes = readBytes(dir / kFile);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         writeBytes(dir / kFile, bytes);
     }},
    {"cut short", "damaged",
     [](const fs::path& dir) {
         saveSomeStores(dir, 40, 10);
         fs::resize_file(dir / kFile, fs::file_size(dir / kFile) / 2);
     }},
    {"another program's database", "not a store file",
     [](const fs::path& dir) {
         runSql(dir / kFile, "CREATE TABLE notes(x); INSERT INTO notes VALUES ('hello');");
     }},
    {"our table without our mark", "not a store file",
     [](const fs::path& dir) {
         runSql(dir / kFile, "CREATE TABLE store_value(store, key, type, value, PRIMARY KEY(store, key));");
     }},
    {"a newer layout", "not a store file",
     [](const fs::path& dir) {
         saveSomeStores(dir);
         runSql(dir / kFile, "PRAGMA user_version = 2;");
     }},
    {"a folder in its place", "cannot be read",
     [](const fs::path& dir) { fs::create_directory(dir / kFile); }},
};

class BadStoreFileTest : public ::testing::TestWithParam<BadFile> {
protected:
    TempFolder folder;
    ReportLog log;
};

TEST_P(BadStoreFileTest, IsMovedAsideReportedOnceAndTheGameStartsAfresh) {
    const fs::path file = folder.path() / kFile;
    GetParam().make(folder.path());
    const bool wasFile = fs::is_regular_file(file);
    const std::string original = wasFile ? readBytes(file) : std::string();

    auto db = StoreDatabase::open(folder.path(), log.reporter());
    EXPECT_EQ(db->openState(), StoreDatabase::OpenState::MovedAside);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(GetParam().reportSays), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("stores.sqlite.damaged-1"), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);

    // The bad file is kept, unchanged, for whoever looks into it.
    const fs::path aside = folder.path() / "stores.sqlite.damaged-1";
    ASSERT_EQ(db->movedAsideTo(), aside);
    ASSERT_TRUE(fs::exists(aside));
    if (wasFile) {
        EXPECT_EQ(readBytes(aside), original);
    }

    // A new player: empty stores, and saves work again.
    LocalStore& player = db->store("FREEBAR_VALUES");
    EXPECT_FALSE(player.has("SO_HARD_CURRENCY"));
    player.setInt("SO_HARD_CURRENCY", 10);
    ASSERT_TRUE(player.flush());
    db.reset();

    auto again = StoreDatabase::open(folder.path(), log.reporter());
    EXPECT_EQ(again->openState(), StoreDatabase::OpenState::Opened);
    EXPECT_EQ(again->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 10);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(integrityOf(file), "ok");
}

INSTANTIATE_TEST_SUITE_P(Files, BadStoreFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& param) { return caseName(param.param.name); });

TEST(StoreFaultTest, EarlierSetAsideFilesAreKept) {
    TempFolder folder;
    ReportLog log;
    const fs::path dir = folder.path();
    writeBytes(dir / "stores.sqlite.damaged-1", "kept from last week");
    writeBytes(dir / kFile, "not a database at all");

    auto db = StoreDatabase::open(dir, log.reporter());
    EXPECT_EQ(db->movedAsideTo(), dir / "stores.sqlite.damaged-2");
    EXPECT_EQ(readBytes(dir / "stores.sqlite.damaged-1"), "kept from last week");
    EXPECT_EQ(readBytes(dir / "stores.sqlite.damaged-2"), "not a database at all");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(StoreFaultTest, AnEmptyFileIsANewPlayerWithoutAReport) {
    TempFolder folder;
    ReportLog log;
    writeBytes(folder.path() / kFile, "");
    auto db = StoreDatabase::open(folder.path(), log.reporter());
    EXPECT_EQ(db->openState(), StoreDatabase::OpenState::Created);
    EXPECT_TRUE(log.lines.empty());
}

// Every save is refused, reported once across several saves, and the game plays on in memory.
void expectSavesRefusedOnce(StoreDatabase& db, ReportLog& log) {
    LocalStore& player = db.store("FREEBAR_VALUES");
    LocalStore& stats = db.store("SO_STATS");
    player.setInt("SO_HARD_CURRENCY", 1310);
    stats.setInt("best_score_challenge", 450);
    const StorageResult first = player.flush();
    const StorageResult second = stats.flush();
    const StorageResult third = player.flush();
    EXPECT_FALSE(first.ok());
    EXPECT_FALSE(second.ok());
    EXPECT_FALSE(third.ok());
    EXPECT_NE(first.error().find("cannot save \"FREEBAR_VALUES\""), std::string::npos) << first.error();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], first.error());
    EXPECT_EQ(player.getInt("SO_HARD_CURRENCY"), 1310);
    EXPECT_TRUE(player.hasUnsavedChanges());
}

TEST(StoreFaultTest, AFolderThatCannotBeMadeGivesStoresInMemory) {
    // A regular file where a folder should be: refused even to root.
    TempFolder folder;
    ReportLog log;
    writeBytes(folder.path() / "blocked", "");
    auto db = StoreDatabase::open(folder.path() / "blocked" / "data", log.reporter());
    EXPECT_EQ(db->openState(), StoreDatabase::OpenState::MemoryOnly);
    EXPECT_TRUE(log.lines.empty());
    expectSavesRefusedOnce(*db, log);
}

TEST(StoreFaultTest, AReadOnlyFolderReadsTheSavedStoresAndKeepsThem) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the file-size test covers failing saves";
    TempFolder folder;
    ReportLog log;
    {
        auto db = StoreDatabase::open(folder.path(), log.reporter());
        db->store("FREEBAR_VALUES").setInt("SO_HARD_CURRENCY", 10);
        ASSERT_TRUE(db->store("FREEBAR_VALUES").flush());
    }
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        auto db = StoreDatabase::open(folder.path(), log.reporter());
        EXPECT_EQ(db->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 10);
        expectSavesRefusedOnce(*db, log);
    }
    fs::permissions(folder.path(), fs::perms::owner_all);
    auto db = StoreDatabase::open(folder.path(), log.reporter());
    EXPECT_EQ(db->openState(), StoreDatabase::OpenState::Opened);
    EXPECT_EQ(db->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 10);
}

TEST(StoreFaultTest, AFailedSaveLosesNothingAndTheNextGoodSaveWritesEverything) {
    TempFolder folder;
    ReportLog log;
    auto db = StoreDatabase::open(folder.path(), log.reporter());
    LocalStore& player = db->store("FREEBAR_VALUES");
    player.setInt("SO_HARD_CURRENCY", 10);
    player.setText("SO_User_ID", "first");
    ASSERT_TRUE(player.flush());
    {
        FileGrowthBlocked diskFull;
        player.clear();
        expectSavesRefusedOnce(*db, log);
    }
    {
        auto reader = StoreDatabase::open(folder.path(), log.reporter());
        EXPECT_EQ(reader->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 10);
        EXPECT_EQ(reader->store("FREEBAR_VALUES").getText("SO_User_ID"), "first");
    }
    // Room again: the values kept in memory are saved, and a later fault is reported afresh.
    EXPECT_TRUE(player.flush());
    EXPECT_TRUE(db->store("SO_STATS").flush());
    auto reader = StoreDatabase::open(folder.path(), log.reporter());
    EXPECT_EQ(reader->store("FREEBAR_VALUES").keys(), std::vector<std::string>{"SO_HARD_CURRENCY"});
    EXPECT_EQ(reader->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 1310);
    EXPECT_EQ(reader->store("SO_STATS").getInt("best_score_challenge"), 450);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(integrityOf(folder.path() / kFile), "ok");
}

// Faults around a good save, not in it: the file is kept byte for byte and nothing is set aside;
// the game plays with stores that are not saved; the fault is told once; once it is mended, the
// next start reads the save.
struct CompanionFault {
    const char* name;
    const char* reportSays;
    void (*make)(const fs::path& dir);
    void (*mend)(const fs::path& dir);
};

const CompanionFault kCompanionFaults[] = {
    {"a folder named as the journal", "cannot be read (disk I/O error",
     [](const fs::path& dir) { fs::create_directory(dir / "stores.sqlite-journal"); },
     [](const fs::path& dir) { fs::remove(dir / "stores.sqlite-journal"); }},
    {"a link in place of the journal", "cannot be read (unable to open database file",
     [](const fs::path& dir) {
         fs::create_directory(dir / "elsewhere");
         fs::create_directory_symlink(dir / "elsewhere", dir / "stores.sqlite-journal");
     },
     [](const fs::path& dir) { fs::remove(dir / "stores.sqlite-journal"); }},
};

TEST(StoreFaultTest, AFaultBesideAGoodSaveKeepsItAndTellsWhy) {
    for (const CompanionFault& fault : kCompanionFaults) {
        SCOPED_TRACE(fault.name);
        TempFolder folder;
        const fs::path dir = folder.path();
        saveSomeStores(dir);
        const std::string saved = readBytes(dir / kFile);
        fault.make(dir);

        ReportLog log;
        {
            auto db = StoreDatabase::open(dir, log.reporter());
            EXPECT_EQ(db->openState(), StoreDatabase::OpenState::MemoryOnly);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].rfind("stores: " + (dir / kFile).string() + " " + fault.reportSays, 0), 0u)
                << log.lines[0];
            EXPECT_NE(log.lines[0].find("it is kept as it is"), std::string::npos) << log.lines[0];
            EXPECT_FALSE(db->store("STORE_0").has("key_0")) << "nothing could be read";
            LocalStore& player = db->store("FREEBAR_VALUES");
            player.setInt("SO_HARD_CURRENCY", 10);
            const StorageResult refused = player.flush();
            EXPECT_FALSE(refused.ok());
            EXPECT_EQ(player.getInt("SO_HARD_CURRENCY"), 10) << "play goes on in memory";
            EXPECT_EQ(log.lines.size(), 1u) << "told once: " << refused.error();
        }
        EXPECT_EQ(readBytes(dir / kFile), saved);
        EXPECT_FALSE(fs::exists(dir / "stores.sqlite.damaged-1"));

        fault.mend(dir);
        auto db = StoreDatabase::open(dir, log.reporter());
        EXPECT_EQ(db->openState(), StoreDatabase::OpenState::Opened);
        EXPECT_EQ(db->store("STORE_0").getText("key_0"), std::string(300, 'a'));
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

// A link planted in place of the journal while the game runs fails the save and nothing more: the
// file read at open stays, and the save is written with the next one once the link has gone.
TEST(StoreFaultTest, AJournalThatCannotBeMadeAtASaveKeepsTheFileAndTheSave) {
    TempFolder folder;
    const fs::path dir = folder.path();
    ReportLog log;
    auto db = StoreDatabase::open(dir, log.reporter());
    LocalStore& player = db->store("FREEBAR_VALUES");
    player.setInt("SO_HARD_CURRENCY", 10);
    ASSERT_TRUE(player.flush());
    fs::create_directory(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "stores.sqlite-journal");

    player.setInt("SO_HARD_CURRENCY", 1310);
    EXPECT_FALSE(player.flush());
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere")) << "nothing written through the link";
    EXPECT_FALSE(fs::exists(dir / "stores.sqlite.damaged-1"));

    fs::remove(dir / "stores.sqlite-journal");
    db->store("SO_STATS").setInt("best_score_challenge", 450);
    ASSERT_TRUE(db->store("SO_STATS").flush());
    EXPECT_EQ(
        StoreDatabase::readOnly(dir, log.reporter())->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"),
        1310);
    EXPECT_EQ(log.lines.size(), 1u);
}

// A store file that is a link to a file elsewhere is foreign: the link is set aside, the file it
// points to is never written, and the game's saves go into a file of its own.
TEST(StoreFaultTest, AStoreFileThatIsALinkIsSetAsideAndItsTargetNeverWritten) {
    TempFolder folder;
    const fs::path dir = folder.path();
    saveSomeStores(dir / "elsewhere");
    const fs::path target = dir / "elsewhere" / kFile;
    const std::string targetBytes = readBytes(target);
    fs::create_symlink(target, dir / kFile);

    ReportLog log;
    auto db = StoreDatabase::open(dir, log.reporter());
    EXPECT_EQ(db->openState(), StoreDatabase::OpenState::MovedAside);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("is not a store file of this game (a link)"), std::string::npos)
        << log.lines[0];
    EXPECT_FALSE(db->store("STORE_0").has("key_0")) << "nothing read through the link";
    db->store("FREEBAR_VALUES").setInt("SO_HARD_CURRENCY", 10);
    ASSERT_TRUE(db->store("FREEBAR_VALUES").flush());

    EXPECT_TRUE(fs::is_symlink(dir / "stores.sqlite.damaged-1"));
    EXPECT_FALSE(fs::is_symlink(dir / kFile));
    EXPECT_EQ(readBytes(target), targetBytes);
    EXPECT_TRUE(
        StoreDatabase::readOnly(dir / "elsewhere", log.reporter())->store("FREEBAR_VALUES").keys().empty());
}

// Damage every check at open lets through but every write runs into (found by the store file
// fuzzer): the byte of the header changed, its new value, and what the one report says.
struct HeaderDamage {
    const char* name;
    std::size_t offset;
    char value;
    const char* says;
};

const HeaderDamage kHeaderDamages[] = {
    {"a vacuum root page the file lacks", 52, 15, "is damaged (database disk image is malformed)"},
    {"a write version above 2", 18, 10,
     "is damaged: it refuses every write (attempt to write a readonly database)"},
};

TEST(StoreFaultTest, AFileThatReadsWellButRefusesWritesIsSetAsideAtTheSaveAndNothingIsLost) {
    for (const HeaderDamage& damage : kHeaderDamages) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const fs::path dir = folder.path();
        {
            auto db = StoreDatabase::open(dir, [](const std::string&) {});
            db->store("TutoStep").setInt("Tutostep_number", 3);
            ASSERT_TRUE(db->store("TutoStep").flush());
            db->store("FREEBAR_VALUES").setInt("SO_HARD_CURRENCY", 10);
            ASSERT_TRUE(db->store("FREEBAR_VALUES").flush());
        }
        std::string bytes = readBytes(dir / kFile);
        bytes[damage.offset] = damage.value;
        writeBytes(dir / kFile, bytes);

        ReportLog log;
        auto db = StoreDatabase::open(dir, log.reporter());
        ASSERT_EQ(db->openState(), StoreDatabase::OpenState::Opened);
        ASSERT_EQ(db->store("TutoStep").getInt("Tutostep_number"), 3);
        db->store("SO_STATS").setInt("best_score_challenge", 450);  // changed, never flushed
        LocalStore& player = db->store("FREEBAR_VALUES");
        player.setInt("SO_HARD_CURRENCY", 1310);
        ASSERT_TRUE(player.flush());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0],
                  "stores: " + (dir / kFile).string() + " " + damage.says +
                      "; moved it to stores.sqlite.damaged-1 and saved every store into a new file");
        EXPECT_EQ(readBytes(dir / "stores.sqlite.damaged-1"), bytes);

        auto again = StoreDatabase::open(dir, log.reporter());
        EXPECT_EQ(again->openState(), StoreDatabase::OpenState::Opened);
        EXPECT_EQ(again->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 1310);
        EXPECT_EQ(again->store("TutoStep").getInt("Tutostep_number"), 3) << "a store read at open is kept";
        EXPECT_FALSE(again->store("SO_STATS").has("best_score_challenge"))
            << "an unflushed change stays unsaved";
        EXPECT_EQ(integrityOf(dir / kFile), "ok");
    }
}

// What a start on a full disk leaves behind and tells, in the form "state; saved?; coins" and
// then one line per report.
std::string startOnAFullDisk(const fs::path& dir) {
    return runWithFullDisk([&] {
        ReportLog log;
        auto db = StoreDatabase::open(dir, log.reporter());
        LocalStore& player = db->store("FREEBAR_VALUES");
        player.setInt("SO_HARD_CURRENCY", 10);
        const bool saved = player.flush().ok();
        std::string seen =
            db->openState() == StoreDatabase::OpenState::MemoryOnly ? "memory only" : "on disk";
        seen += saved ? "; saved" : "; not saved";
        seen += "; coins " + std::to_string(player.getInt("SO_HARD_CURRENCY").value_or(-1));
        for (const std::string& line : log.lines) seen += "\n" + line;
        return seen;
    });
}

TEST(StoreFaultTest, AFileTheGameCouldNotCreateIsNotSetAsideAndALaterStartWithRoomWorks) {
    TempFolder folder;
    const fs::path dir = folder.path();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::string seen = startOnAFullDisk(dir);
        EXPECT_EQ(seen.rfind("memory only; not saved; coins 10\nstores: cannot save \"FREEBAR_VALUES\": " +
                                 (dir / kFile).string() + " cannot be created (",
                             0),
                  0u)
            << seen;
        EXPECT_NE(seen.find("File too large"), std::string::npos) << seen;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), 1) << "one message: " << seen;
        std::string left;
        for (const auto& entry : fs::directory_iterator(dir)) left += entry.path().filename().string() + " ";
        EXPECT_EQ(left, "") << "no empty file, no journal, nothing set aside";
    }
    ReportLog log;
    auto db = StoreDatabase::open(dir, log.reporter());
    EXPECT_EQ(db->openState(), StoreDatabase::OpenState::Created);
    db->store("FREEBAR_VALUES").setInt("SO_HARD_CURRENCY", 10);
    EXPECT_TRUE(db->store("FREEBAR_VALUES").flush());
    EXPECT_TRUE(log.lines.empty());
}

TEST(StoreFaultTest, ASaveThatFailedIsWrittenWithTheNextSaveOfAnyStore) {
    TempFolder folder;
    ReportLog log;
    auto db = StoreDatabase::open(folder.path(), log.reporter());
    LocalStore& tuto = db->store("TutoStep");
    LocalStore& player = db->store("FREEBAR_VALUES");
    LocalStore& stats = db->store("SO_STATS");
    {
        FileGrowthBlocked diskFull;
        tuto.setInt("Tutostep_number", 1);
        EXPECT_FALSE(tuto.flush());
        player.setInt("SO_HARD_CURRENCY", 10);
        EXPECT_FALSE(player.flush());
    }
    // Changed since its failed save but not flushed: the retry writes what was flushed, and the
    // newer value stays in memory, unsaved, as any change before a flush does.
    player.setInt("SO_HARD_CURRENCY", 99);
    stats.setInt("best_score_challenge", 450);
    ASSERT_TRUE(stats.flush());
    EXPECT_FALSE(tuto.hasUnsavedChanges());
    EXPECT_TRUE(player.hasUnsavedChanges());

    auto disk = StoreDatabase::readOnly(folder.path(), log.reporter());
    EXPECT_EQ(disk->store("TutoStep").getInt("Tutostep_number"), 1);
    EXPECT_EQ(disk->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 10);
    EXPECT_EQ(disk->store("SO_STATS").getInt("best_score_challenge"), 450);
    EXPECT_EQ(log.lines.size(), 1u) << "the failure was told once";
}

// Stores saved together reach the file when the group ends, in one write: nothing of them before
// it, all of them after it, and a write that fails keeps all of them for the next save.
TEST(StoreFaultTest, StoresSavedTogetherAreWrittenAtTheEndAllOrNothing) {
    for (bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull ? "the disk is full" : "the write succeeds");
        TempFolder folder;
        ReportLog log;
        auto db = StoreDatabase::open(folder.path(), log.reporter());
        LocalStore& tuto = db->store("TutoStep");
        LocalStore& player = db->store("FREEBAR_VALUES");
        auto onDisk = [&](const char* storeName, const char* key) {
            return StoreDatabase::readOnly(folder.path(), log.reporter())->store(storeName).getInt(key);
        };
        std::optional<FileGrowthBlocked> blocked;
        if (diskFull) blocked.emplace();
        StorageResult written = db->saveTogether([&] {
            tuto.setInt("Tutostep_number", 1);
            EXPECT_TRUE(tuto.flush()) << "taken";
            player.setInt("SO_HARD_CURRENCY", 10);
            EXPECT_TRUE(player.flush());
            // Changed after its flush: the group writes what was flushed.
            player.setInt("SO_HARD_CURRENCY", 11);
            EXPECT_EQ(onDisk("TutoStep", "Tutostep_number"), std::nullopt) << "not before the end";
        });
        blocked.reset();
        EXPECT_EQ(written.ok(), !diskFull);
        EXPECT_EQ(log.lines.size(), diskFull ? 1u : 0u);
        if (diskFull) {
            EXPECT_EQ(onDisk("FREEBAR_VALUES", "SO_HARD_CURRENCY"), std::nullopt);
            LocalStore& stats = db->store("SO_STATS");
            stats.setInt("best_score_challenge", 450);
            ASSERT_TRUE(stats.flush()) << "the next save writes the group's too";
        }
        EXPECT_EQ(onDisk("TutoStep", "Tutostep_number"), 1);
        EXPECT_EQ(onDisk("FREEBAR_VALUES", "SO_HARD_CURRENCY"), 10);
        EXPECT_FALSE(tuto.hasUnsavedChanges());
        EXPECT_TRUE(player.hasUnsavedChanges()) << "its newer value is only in memory";
    }
}

}  // namespace
}  // namespace vimble::test

namespace vimble::test {
namespace {

// Looking at the stores while the game runs changes nothing on disk, whatever the file holds.
TEST(StoreReadOnlyTest, ReadsWhatWasSavedAndNeverTouchesTheFile) {
    TempFolder folder;
    const fs::path dir = folder.path();
    ReportLog log;
    auto none = StoreDatabase::readOnly(dir, log.reporter());
    EXPECT_TRUE(none->storeNames().empty());
    EXPECT_FALSE(fs::exists(dir / kFile)) << "no file is made";

    {
        auto game = StoreDatabase::open(dir, log.reporter());
        game->store("FREEBAR_VALUES").setInt("SO_HARD_CURRENCY", 1310);
        ASSERT_TRUE(game->store("FREEBAR_VALUES").flush());
    }
    const std::string saved = readBytes(dir / kFile);
    auto look = StoreDatabase::readOnly(dir, log.reporter());
    EXPECT_EQ(look->store("FREEBAR_VALUES").getInt("SO_HARD_CURRENCY"), 1310);
    look->store("FREEBAR_VALUES").setInt("SO_HARD_CURRENCY", 1);
    EXPECT_FALSE(look->store("FREEBAR_VALUES").flush());
    EXPECT_EQ(readBytes(dir / kFile), saved);

    writeBytes(dir / kFile, "not a database at all");
    ReportLog damaged;
    auto bad = StoreDatabase::readOnly(dir, damaged.reporter());
    EXPECT_EQ(damaged.lines.size(), 1u);
    EXPECT_EQ(readBytes(dir / kFile), "not a database at all") << "left where it is";
    EXPECT_FALSE(fs::exists(dir / "stores.sqlite.damaged-1"));
}

}  // namespace
}  // namespace vimble::test
