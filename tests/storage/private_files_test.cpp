// Files in the private storage folder: exact bytes back, atomic replacement, paths kept inside.
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/storage/PrivateFiles.hpp"
#include "tests/storage/StorageTestSupport.hpp"

namespace vimble::test {
namespace {

namespace fs = std::filesystem;

TEST(PrivateFilesTest, TheVersionFileHoldsExactlyItsTextAndIsReplacedWhole) {
    TempFolder folder;
    const PrivateFiles files(folder.path());
    EXPECT_FALSE(files.readText("Preferences/version.txt"));
    EXPECT_FALSE(files.exists("Preferences/version.txt"));

    ASSERT_TRUE(files.writeText("Preferences/version.txt", "1.1.4"));
    EXPECT_EQ(readBytes(folder.path() / "Preferences" / "version.txt"), "1.1.4");
    EXPECT_EQ(files.readText("Preferences/version.txt"), "1.1.4");

    // A file written by an older version with a line end reads back with it, byte for byte.
    writeBytes(folder.path() / "Preferences" / "version.txt", "1.1.4\r\n");
    EXPECT_EQ(files.readText("Preferences/version.txt"), "1.1.4\r\n");
    ASSERT_TRUE(files.writeText("Preferences/version.txt", "1.1.4"));
    EXPECT_EQ(files.readText("Preferences/version.txt"), "1.1.4");
    ASSERT_TRUE(files.writeText("Preferences/version.txt", ""));
    EXPECT_EQ(files.readText("Preferences/version.txt"), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "Preferences"), fs::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

// A pipe would hold the start for ever, and a huge file fill the memory: each reads as none, said.
TEST(PrivateFilesTest, AFileThatIsNotASmallRegularFileIsSaidAndReadsAsNone) {
    TempFolder folder;
    const PrivateFiles files(folder.path());
    fs::create_directories(folder.path() / "Preferences");
    ASSERT_EQ(::mkfifo((folder.path() / "Preferences" / "pipe.txt").c_str(), 0600), 0);
    writeBytes(folder.path() / "Preferences" / "huge.txt", std::string((64 << 10) + 1, '1'));
    const std::pair<const char*, const char*> cases[] = {
        {"pipe.txt", "it is a named pipe, not a regular file"},
        {"huge.txt", "it is larger than 64 KiB"},
        {"missing.txt", nullptr},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        std::string problem;
        EXPECT_FALSE(files.readText(std::string("Preferences/") + name, &problem));
        EXPECT_EQ(
            problem,
            why ? (folder.path() / "Preferences" / name).string() + " cannot be read (" + why + ")" : "");
    }
}

TEST(PrivateFilesTest, PathsThatLeaveTheFolderAreRefused) {
    TempFolder folder;
    const fs::path inside = folder.path() / "inside";
    const PrivateFiles files(inside);
    writeBytes(folder.path() / "outside.txt", "secret");
    for (const char* path : {"../outside.txt", "Preferences/../../outside.txt", "/etc/hostname", "", ".",
                             "Preferences/", "a/../b.txt"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files.readText(path));
        const StorageResult written = files.writeText(path, "overwritten");
        EXPECT_FALSE(written.ok());
        EXPECT_NE(written.error().find("not name a file inside the private folder"), std::string::npos)
            << written.error();
    }
    EXPECT_EQ(readBytes(folder.path() / "outside.txt"), "secret");
}

// Links planted in the folder, where the temporary file or the file itself goes: the write never
// reaches what they point to, and the file ends up a file of the game's own.
TEST(PrivateFilesTest, NoWriteGoesThroughALinkInTheFolder) {
    // The first temporary name this process would take, and the file itself.
    const std::string firstTemporary = "Preferences/version.txt.tmp-" + std::to_string(::getpid()) + "-0";
    for (const std::string& planted : {firstTemporary, std::string("Preferences/version.txt")}) {
        SCOPED_TRACE(planted);
        TempFolder folder;
        const PrivateFiles files(folder.path() / "data");
        fs::create_directories(folder.path() / "data" / "Preferences");
        writeBytes(folder.path() / "victim", "someone else's");
        fs::create_symlink(folder.path() / "victim", folder.path() / "data" / planted);

        ASSERT_TRUE(files.writeText("Preferences/version.txt", "1.1.4"));
        EXPECT_EQ(readBytes(folder.path() / "victim"), "someone else's");
        const fs::path written = folder.path() / "data" / "Preferences" / "version.txt";
        EXPECT_FALSE(fs::is_symlink(written));
        EXPECT_EQ(readBytes(written), "1.1.4");
    }
}

TEST(PrivateFilesTest, AFileThatCannotBeReadCountsAsMissingAndAFailedWriteSaysWhy) {
    TempFolder folder;
    const PrivateFiles files(folder.path());
    // A folder where the file should be: unreadable as a file, and not replaceable by one.
    fs::create_directories(folder.path() / "Preferences" / "version.txt");
    std::string problem;
    EXPECT_FALSE(files.readText("Preferences/version.txt", &problem));
    EXPECT_EQ(problem,
              (folder.path() / "Preferences" / "version.txt").string() + " cannot be read (it is a folder)");
    const StorageResult overFolder = files.writeText("Preferences/version.txt", "1.1.4");
    EXPECT_FALSE(overFolder.ok());
    EXPECT_NE(overFolder.error().find("Preferences/version.txt"), std::string::npos) << overFolder.error();

    // A regular file where a folder is needed: the write fails and the file is left alone.
    writeBytes(folder.path() / "Saves", "not a folder");
    const StorageResult underFile = files.writeText("Saves/slot.txt", "1");
    EXPECT_FALSE(underFile.ok());
    EXPECT_NE(underFile.error().find("Saves/slot.txt"), std::string::npos) << underFile.error();
    EXPECT_EQ(readBytes(folder.path() / "Saves"), "not a folder");
}

}  // namespace
}  // namespace vimble::test
