// One game per save folder: the lock is exclusive, and it goes with its holder.
#include <gtest/gtest.h>

#include "runtime/storage/FolderLock.hpp"
#include "tests/driver/TempFolder.hpp"

namespace vimble {
namespace {

TEST(FolderLock, OneHolderAtATimeAndTheLockGoesWithIt) {
    test::TempFolder dir;
    std::optional<FolderLock> first = FolderLock::acquire(dir.path());
    ASSERT_TRUE(first);
    EXPECT_FALSE(FolderLock::acquire(dir.path())) << "a second game on the folder";
    first.reset();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / FolderLock::kFileName)) << "the file may stay";
    EXPECT_TRUE(FolderLock::acquire(dir.path())) << "a lock file left behind blocks nothing";
}

TEST(FolderLock, AFolderThatCannotHoldTheLockSaysWhy) {
    test::TempFolder dir;
    try {
        FolderLock::acquire(dir.path() / "missing");
        FAIL() << "locked a folder that does not exist";
    } catch (const FolderLockError& e) {
        EXPECT_NE(std::string(e.what()).find("vimble.lock"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace vimble
