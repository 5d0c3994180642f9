// The desktop preferences file: a round trip, and damaged files that start the window as new.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/DesktopPrefs.hpp"
#include "tests/driver/TempFolder.hpp"

namespace vimble {
namespace {

struct PrefsFile {
    test::TempFolder dir;
    std::filesystem::path file = desktopPrefsFile(dir.path());
    std::vector<std::string> reports;
    DesktopPrefs load() {
        return loadDesktopPrefs(file, [&](const std::string& m) { reports.push_back(m); });
    }
    void write(const std::string& text) { std::ofstream(file) << text; }
};

TEST(DesktopPrefs, WhatIsSavedLoadsAgainAndAFirstRunHasTheDefaults) {
    PrefsFile f;
    EXPECT_EQ(f.load(), DesktopPrefs{});
    const DesktopPrefs saved{.window = WindowBox{-20, 48, 374, 666}, .fullscreen = true, .muted = true};
    ASSERT_EQ(saveDesktopPrefs(f.file, saved), "");
    EXPECT_EQ(f.load(), saved);
    EXPECT_TRUE(f.reports.empty());
    // Nothing but the file is left beside it: the temporary file was renamed over it.
    for (const auto& entry : std::filesystem::directory_iterator(f.file.parent_path()))
        EXPECT_EQ(entry.path(), f.file);
}

TEST(DesktopPrefs, ADamagedFileIsReportedOnceAndGivesTheDefaults) {
    const char* cases[] = {
        "",
        "{\"fullscreen\": true",
        "[1, 2]",
        R"({"fullscreen": "yes", "muted": false})",
        R"({"fullscreen": false})",
        R"({"fullscreen": false, "muted": false, "window": {"x": 0, "y": 0, "width": 0, "height": 960}})",
        R"({"fullscreen": false, "muted": false, "window": {"x": 0, "y": 0, "width": 540}})",
        R"({"fullscreen": false, "muted": false, "window": {"x": 0.5, "y": 0, "width": 540, "height": 960}})",
        R"({"fullscreen": false, "muted": false, "window": [0, 0, 540, 960]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        PrefsFile f;
        f.write(text);
        EXPECT_EQ(f.load(), DesktopPrefs{});
        ASSERT_EQ(f.reports.size(), 1u);
        EXPECT_NE(f.reports[0].find("desktop.json"), std::string::npos) << f.reports[0];
    }
}

// A pipe would hold the start for ever and a huge file delay the first frame: each is refused
// unread, named, and the window starts as new.
TEST(DesktopPrefs, AFileThatIsNotASmallRegularFileIsReportedAndGivesTheDefaults) {
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> cases[] = {
        {"it is a named pipe, not a regular file",
         [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"it is a folder", [](const auto& p) { std::filesystem::create_directory(p); }},
        {"it is larger than 64 KiB",
         [](const auto& p) {
             std::ofstream(p) << R"({"fullscreen": false, "muted": true})" << std::string(64 << 10, ' ');
         }},
    };
    for (const auto& [why, make] : cases) {
        SCOPED_TRACE(why);
        PrefsFile f;
        make(f.file);
        EXPECT_EQ(f.load(), DesktopPrefs{});
        ASSERT_EQ(f.reports.size(), 1u);
        EXPECT_EQ(f.reports[0], "the desktop preferences " + f.file.string() + " cannot be read (" + why +
                                    "); the window starts as new");
    }
}

TEST(DesktopPrefs, ALinkPlantedAsTheTemporaryFileIsNeverWrittenThrough) {
    PrefsFile f;
    const std::filesystem::path victim = f.dir.path() / "victim";
    std::ofstream(victim) << "someone else's";
    std::filesystem::create_symlink(victim, f.file.string() + ".new");
    const DesktopPrefs saved{.fullscreen = true};
    ASSERT_EQ(saveDesktopPrefs(f.file, saved), "");
    EXPECT_EQ(f.load(), saved);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
}

TEST(DesktopPrefs, AFolderThatCannotBeWrittenSaysWhy) {
    PrefsFile f;
    std::filesystem::path file = f.dir.path() / "missing" / "desktop.json";
    EXPECT_NE(saveDesktopPrefs(file, DesktopPrefs{}), "");
}

}  // namespace
}  // namespace vimble
