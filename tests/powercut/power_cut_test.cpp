// A power cut right after a save returned: each of the game's files is on the disk, whole.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "backends/sdl/DesktopPrefs.hpp"
#include "runtime/storage/PrivateFiles.hpp"
#include "runtime/storage/ReplaceFile.hpp"
#include "runtime/storage/StoreDatabase.hpp"
#include "tests/powercut/RecordedFolder.hpp"
#include "tests/powercut/SavedStores.hpp"

namespace vimble::test {
namespace {

namespace fs = std::filesystem;
using Loss = CutDisk::Loss;

class PowerCut : public ::testing::Test {
protected:
    RecordingVfs vfs;
    TempFolder scratch;
    std::mt19937_64 random{1};

    // The folder a cut at the end leaves.
    CutDisk::Files cutAtEnd(const RecordedFolder& recorded, Loss loss) {
        return recorded.disk->cutAt(recorded.disk->steps(), loss, random, kWatched).files;
    }
    std::string storesAfter(const CutDisk::Files& files) {
        const SavedStores saved = readSavedStores(files, scratch.path() / "read");
        EXPECT_EQ(saved.verdict, "ok");
        return saved.rows;
    }
};

TEST_F(PowerCut, TheDiskKeepsWhatWasSyncedAndLosesTheRestAsACutDoes) {
    // "old" is on the disk; "new" goes to a temporary file renamed over it, synced or not.
    struct Case {
        bool fileSynced, folderSynced;
        Loss loss;
        std::optional<std::string> found;
    } cases[] = {
        {true, true, Loss::Everything, "new"}, {true, false, Loss::Everything, "old"},
        {false, true, Loss::Everything, ""},   {true, false, Loss::FileData, "new"},
        {false, false, Loss::FileData, ""},    {false, false, Loss::Everything, "old"},
    };
    for (const Case& c : cases) {
        RecordedFolder recorded(vfs, {{"file", "old"}});
        RecordingFileCalls& calls = *recorded.calls;
        const fs::path file = recorded.folder.path() / "file";
        const int fd = calls.open(file.string() + ".tmp", O_WRONLY | O_CREAT, 0600);
        ASSERT_EQ(calls.write(fd, "new", 3), 3);
        if (c.fileSynced) calls.fsync(fd);
        calls.close(fd);
        ASSERT_EQ(calls.rename(file.string() + ".tmp", file), 0);
        if (c.folderSynced) syncFolder(recorded.folder.path(), calls);
        const CutDisk::Files files = cutAtEnd(recorded, c.loss);
        const auto it = files.find("file");
        EXPECT_EQ(it == files.end() ? std::nullopt : std::optional(it->second), c.found)
            << c.fileSynced << c.folderSynced << static_cast<int>(c.loss);
    }
}

// Each case is a save that has returned, then the power goes: its file is there and whole.
constexpr Loss kLosses[] = {Loss::Everything, Loss::FileData};

TEST_F(PowerCut, AStoreSaveThatReturnedIsOnTheDisk) {
    // The journal of a save is removed once the save is in the file; a removal the disk lost
    // brings the journal back, and the next start would roll the save back.
    for (Loss loss : kLosses) {
        RecordedFolder recorded(vfs);
        {
            auto stores =
                StoreDatabase::open(recorded.folder.path(), [](const std::string& m) { ADD_FAILURE() << m; });
            LocalStore& player = stores->store("FREEBAR_VALUES");
            player.setInt("SO_HARD_CURRENCY", 10);
            ASSERT_TRUE(player.flush());
            player.setInt("SO_HARD_CURRENCY", 1310);
            ASSERT_TRUE(player.flush());
        }
        const std::string rows = storesAfter(cutAtEnd(recorded, loss));
        EXPECT_NE(rows.find("SO_HARD_CURRENCY\tinteger\tinteger\t1310"), std::string::npos)
            << rows << static_cast<int>(loss);
    }
}

TEST_F(PowerCut, TheVersionFileWrittenIsOnTheDiskWithItsFolder) {
    for (Loss loss : kLosses) {
        RecordedFolder recorded(vfs);
        ASSERT_TRUE(PrivateFiles(recorded.folder.path(), *recorded.calls).writeText(kVersionFile, "1.1.4"));
        const CutDisk::Files files = cutAtEnd(recorded, loss);
        ASSERT_TRUE(files.contains(kVersionFile)) << static_cast<int>(loss);
        EXPECT_EQ(files.at(kVersionFile), "1.1.4");
    }
}

TEST_F(PowerCut, TheWindowsPreferencesSavedAreOnTheDiskWhole) {
    const DesktopPrefs before{.window = WindowBox{10, 20, 360, 640}};
    const DesktopPrefs after{.window = WindowBox{30, 40, 400, 700}, .fullscreen = true, .muted = true};
    for (Loss loss : kLosses) {
        RecordedFolder recorded(vfs);
        const fs::path file = recorded.folder.path() / kDesktopFile;
        ASSERT_EQ(saveDesktopPrefs(file, before, *recorded.calls), "");
        ASSERT_EQ(saveDesktopPrefs(file, after, *recorded.calls), "");
        TempFolder image;
        CutDisk::materialise(cutAtEnd(recorded, loss), image.path());
        std::vector<std::string> reports;
        EXPECT_EQ(loadDesktopPrefs(image.path() / kDesktopFile,
                                   [&](const std::string& m) { reports.push_back(m); }),
                  after)
            << static_cast<int>(loss);
        EXPECT_TRUE(reports.empty()) << reports.front();
    }
}

}  // namespace
}  // namespace vimble::test
