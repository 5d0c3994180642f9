// Every file the game reads is a regular file within a cap: pipes, devices and folders are refused
// at once, never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "runtime/core/RegularFile.hpp"
#include "tests/driver/TempFolder.hpp"

namespace vimble {
namespace {

namespace fs = std::filesystem;

// Fills a folder with plain files, links, a device, a pipe and a subfolder, and checks that
// readRegularFile returns the content or throws a FileReadError with the exact reason. The
// unreadable file needs a process without root's rights, so a forked child does that read and
// sends the reason back over a pipe. The last test checks how sizes are worded.
TEST(RegularFile, ReadsRegularFilesAndRefusesEverythingElse) {
    test::TempFolder dir;
    const fs::path plain = dir.path() / "plain.json";
    std::ofstream(plain) << "0123456789";
    std::ofstream(dir.path() / "empty.json");
    fs::create_symlink(plain, dir.path() / "link.json");
    fs::create_symlink("/dev/zero", dir.path() / "zero.ttf");
    fs::create_directory(dir.path() / "folder.ttf");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.ogg").c_str(), 0600), 0);
    // Links are judged by what they lead to: this one is refused as a pipe, the dangling one
    // counts as a missing file, and link.json reads like the file itself.
    fs::create_symlink(dir.path() / "pipe.ogg", dir.path() / "pipe-link.json");
    fs::create_symlink(dir.path() / "gone", dir.path() / "dangling.json");

    struct Case {
        const char* name;
        std::size_t cap;
        // Null and "" differ: the empty file is read successfully and gives "".
        const char* content;  // null when refused
        const char* why;
    };
    const Case cases[] = {
        {"plain.json", 64, "0123456789", ""},
        {"plain.json", 10, "0123456789", ""},  // exactly the cap
        {"empty.json", 64, "", ""},
        {"link.json", 64, "0123456789", ""},
        {"plain.json", 9, nullptr, "it is larger than 9 bytes"},
        {"zero.ttf", 16u << 20, nullptr, "it is a device, not a regular file"},
        {"folder.ttf", 16u << 20, nullptr, "it is a folder"},
        {"pipe.ogg", 16u << 20, nullptr, "it is a named pipe, not a regular file"},
        {"pipe-link.json", 64, nullptr, "it is a named pipe, not a regular file"},
        {"missing.json", 64, nullptr, "there is no such file"},
        {"dangling.json", 64, nullptr, "there is no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const std::string content = readRegularFile(dir.path() / c.name, c.cap);
            // Reached only when nothing was thrown. It must come before the comparison, which
            // cannot take a null content.
            ASSERT_TRUE(c.content) << "read " << content.size() << " bytes";
            EXPECT_EQ(content, c.content);
        } catch (const FileReadError& e) {
            EXPECT_FALSE(c.content) << e.what();
            EXPECT_EQ(std::string(e.what()), c.why);
            // A caller can tell an absent file from a refused one without reading the message.
            EXPECT_EQ(e.missing(), std::string(c.why) == "there is no such file");
        }
    }
}

// What the reader says about a file it may not open; root may open any, so it reads as nobody.
std::string whyUnreadable(const fs::path& file) {
    int answer[2];
    if (::pipe(answer) != 0) return "no pipe";
    // Giving up root cannot be taken back, so only the child does it and the test process keeps
    // its rights.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        std::string why = "read";
        // The group goes first: after setuid the process would no longer be allowed to change it.
        // A process that is not root skips both.
        if (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            try {
                readRegularFile(file, kSmallFileCap);
            } catch (const FileReadError& e) {
                why = e.what();
            }
        } else {
            why = "cannot become nobody";
        }
        // The child leaves through _exit, so it never returns into the test runner or runs its
        // exit handlers.
        if (::write(answer[1], why.data(), why.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(answer[1]);
    std::string why;
    char buffer[256];
    // The read ends once no write end is open, which is why the parent closed its own copy first.
    for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;) why.append(buffer, size_t(n));
    ::close(answer[0]);
    ::waitpid(child, nullptr, 0);
    return why;
}

TEST(RegularFile, AFileThatCannotBeOpenedIsPermissionDenied) {
    test::TempFolder dir;
    const fs::path locked = dir.path() / "settings.json";
    std::ofstream(locked) << "{}";
    fs::permissions(locked, fs::perms::none);
    // Others may pass through the folder, so the child is stopped by the file's own permissions
    // and not by the folder's.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_exec);
    EXPECT_EQ(whyUnreadable(locked), "permission denied");
}

TEST(RegularFile, SizesAreTold) {
    EXPECT_EQ(describeSize(kArtFileCap), "16 MiB");
    EXPECT_EQ(describeSize(kSmallFileCap), "64 KiB");
    // Not a whole number of KiB, so it is told in bytes.
    EXPECT_EQ(describeSize(1000), "1000 bytes");
}

}  // namespace
}  // namespace vimble
