// Where the window keeps its saves, as the XDG base directory rules find it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "backends/sdl/SaveFolder.hpp"
#include "tests/driver/TempFolder.hpp"

namespace vimble {
namespace {

// Checks how the save folder's path is worked out from two strings, and what happens when that
// folder is made. The path cases pass their values as arguments, so the real environment plays no
// part. The other tests work in a temporary folder and compare the whole error message, so its
// wording is part of what they hold fixed.
TEST(SaveFolder, AnEmptyOrRelativeDataHomeIsIgnored) {
    // A null xdg stands for an unset variable. Only a path starting at the root is used; null,
    // empty, "data" and "./data" all fall back to .local/share under the home folder. A slash at
    // the end of either value makes no difference to the result.
    const struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/x/data", "/home/ada", "/x/data/Norvane/Vimble"},
        {"/x/data/", "/home/ada", "/x/data/Norvane/Vimble"},
        {nullptr, "/home/ada", "/home/ada/.local/share/Norvane/Vimble"},
        {"", "/home/ada", "/home/ada/.local/share/Norvane/Vimble"},
        {"data", "/home/ada", "/home/ada/.local/share/Norvane/Vimble"},
        {"./data", "/home/ada/", "/home/ada/.local/share/Norvane/Vimble"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(saveFolderFor(c.xdg, c.home), c.folder);
    }
}

TEST(SaveFolder, IsMadeWithTheFoldersOnItsWayAndAFileInTheWayIsSaid) {
    test::TempFolder dir;
    const std::filesystem::path folder = dir.path() / "data" / "Norvane" / "Vimble";
    makeSaveFolder(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A folder that exists already must be accepted without an error.
    makeSaveFolder(folder);  // there already

    std::ofstream(dir.path() / "file") << "not a folder";
    try {
        makeSaveFolder(dir.path() / "file" / "Norvane" / "Vimble");
        ADD_FAILURE() << "made";
    } catch (const SaveFolderError& e) {
        // The message names the whole folder asked for, not the file further up that blocks it.
        EXPECT_EQ(std::string(e.what()), "the save folder " + (dir.path() / "file/Norvane/Vimble").string() +
                                             " cannot be used (a file stands where a folder should be)");
    }
}

TEST(SaveFolder, AFolderThePlayerCannotEnterIsPermissionDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root enters any folder (the command-line test runs it as nobody)";
    test::TempFolder dir;
    const std::filesystem::path folder = dir.path() / "Vimble";
    std::filesystem::create_directory(folder);
    // The folder exists but its owner has no rights to it, so being there is not enough for
    // makeSaveFolder to accept it.
    std::filesystem::permissions(folder, std::filesystem::perms::none);
    try {
        makeSaveFolder(folder);
        ADD_FAILURE() << "used";
    } catch (const SaveFolderError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "the save folder " + folder.string() + " cannot be used (permission denied)");
    }
    // Gives the owner the rights back, so the folder can be opened and cleared away afterwards.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace vimble
