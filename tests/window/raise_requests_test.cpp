// A second start asking the running game to come to the front: through the FIFO in the save folder,
// to this user's running game alone, never through whatever else lies at that path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>

#include "backends/sdl/RaiseRequests.hpp"
#include "tests/driver/TempFolder.hpp"

namespace vimble {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::file_type typeAt(const fs::path& path) {
    return fs::symlink_status(path).type();
}

TEST(RaiseRequests, EachRoundOfAsksReachesTheRunningGameOnce) {
    test::TempFolder folder;
    std::string problem;
    auto inbox = RaiseInbox::open(folder.path(), problem);
    ASSERT_NE(inbox, nullptr) << problem;
    EXPECT_FALSE(inbox->takeAsks());
    EXPECT_TRUE(askRunningGameToRaise(folder.path()));
    EXPECT_TRUE(askRunningGameToRaise(folder.path()));  // a double click on the launcher
    EXPECT_TRUE(inbox->takeAsks());
    EXPECT_FALSE(inbox->takeAsks());

    struct stat st {};
    ASSERT_EQ(lstat((folder.path() / RaiseInbox::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "only this user may ask";
    inbox.reset();
    EXPECT_FALSE(fs::exists(folder.path() / RaiseInbox::kFileName)) << "a game that ends takes it away";
}

TEST(RaiseRequests, WithNoGameListeningTheAskFailsAtOnce) {
    test::TempFolder folder;
    EXPECT_FALSE(askRunningGameToRaise(folder.path()));
    // A killed game leaves its FIFO with no reader: the ask must not wait for one.
    ASSERT_EQ(mkfifo((folder.path() / RaiseInbox::kFileName).c_str(), 0600), 0);
    EXPECT_FALSE(askRunningGameToRaise(folder.path()));
    std::string problem;
    auto inbox = RaiseInbox::open(folder.path(), problem);
    ASSERT_NE(inbox, nullptr) << problem << ": the next game takes the leftover over";
    EXPECT_TRUE(askRunningGameToRaise(folder.path()));
}

// Whatever else lies at the FIFO's path is never written through by an ask, and the running game
// puts its own FIFO in its place; what a link points to is left alone.
TEST(RaiseRequests, SomethingElseAtThePathIsNeitherWrittenNorFollowed) {
    const struct {
        const char* name;
        void (*place)(const fs::path& at, const fs::path& outside);
    } cases[] = {
        {"a file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "kept"; }},
        {"a link to a file outside",
         [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }},
        {"a link to a FIFO outside",
         [](const fs::path& at, const fs::path& outside) {
             fs::remove(outside);
             mkfifo(outside.c_str(), 0600);
             fs::create_symlink(outside, at);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder, elsewhere;
        const fs::path at = folder.path() / RaiseInbox::kFileName;
        const fs::path outside = elsewhere.path() / "target";
        std::ofstream(outside) << "kept";
        c.place(at, outside);
        EXPECT_FALSE(askRunningGameToRaise(folder.path()));
        if (typeAt(at) == fs::file_type::regular) {
            EXPECT_EQ(contentsOf(at), "kept");
        }
        std::string problem;
        auto inbox = RaiseInbox::open(folder.path(), problem);
        ASSERT_NE(inbox, nullptr) << problem;
        EXPECT_EQ(typeAt(at), fs::file_type::fifo);
        EXPECT_TRUE(fs::exists(outside));
        if (typeAt(outside) == fs::file_type::regular) {
            EXPECT_EQ(contentsOf(outside), "kept");
        }
    }
}

TEST(RaiseRequests, AFolderThatCannotHoldTheFifoIsNamedInTheProblem) {
    test::TempFolder folder;
    fs::create_directory(folder.path() / RaiseInbox::kFileName);  // a folder in its place, not emptied
    std::ofstream(folder.path() / RaiseInbox::kFileName / "keep") << "x";
    std::string problem;
    EXPECT_EQ(RaiseInbox::open(folder.path(), problem), nullptr);
    EXPECT_NE(problem.find(RaiseInbox::kFileName), std::string::npos) << problem;
    EXPECT_FALSE(askRunningGameToRaise(folder.path()));
}

// The listener's thread hears an ask and calls back; ending it does not wait for another ask.
TEST(RaiseRequests, TheListenerCallsBackFromItsThreadAndEndsAtOnce) {
    test::TempFolder folder;
    std::string problem;
    auto inbox = RaiseInbox::open(folder.path(), problem);
    ASSERT_NE(inbox, nullptr) << problem;
    std::promise<void> heard;
    {
        RaiseListener listener(std::move(inbox), [&heard] { heard.set_value(); });
        ASSERT_TRUE(askRunningGameToRaise(folder.path()));
        EXPECT_EQ(heard.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
    EXPECT_FALSE(askRunningGameToRaise(folder.path())) << "nobody listens once it has ended";
}

}  // namespace
}  // namespace vimble
