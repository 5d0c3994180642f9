// The one place the game's files are found, and the sound list every backend checks names against.
#include <gtest/gtest.h>

#include <fstream>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/core/GameFiles.hpp"
#include "tests/driver/TempFolder.hpp"

namespace vimble {
namespace {

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(GameFiles, InstalledBesideTheExecutableElseTheBuildFallback) {
    test::TempFolder prefix;
    const std::filesystem::path exe = prefix.path() / "bin" / "vimble";
    const std::filesystem::path fallback = "/source/art";
    EXPECT_EQ(gameFilesDirFor(exe, fallback), fallback) << "nothing installed yet";
    std::filesystem::create_directories(prefix.path() / "share" / "vimble");
    EXPECT_EQ(gameFilesDirFor(exe, fallback), prefix.path() / "share" / "vimble");
    EXPECT_EQ(gameFilesDirFor({}, fallback), fallback) << "the executable could not be found";
}

TEST(GameFiles, ABuildFindsTheShippedFiles) {
    EXPECT_TRUE(std::filesystem::exists(gameFilesDir() / "settings.json"));
    EXPECT_TRUE(std::filesystem::exists(gameFilesDir() / "sounds" / "sounds.json"));
}

TEST(SoundList, ABrokenListStopsTheStartNamingTheFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr},
        {"not JSON", "{"},
        {"no array", R"({"sounds": "Song_main_menu"})"},
        {"a name that is not a text", R"({"sounds": ["Song_main_menu", 3]})"},
        {"an empty name", R"({"sounds": [""]})"},
    };
    for (const auto& [what, text] : cases) {
        test::TempFolder dir;
        if (text) write(dir.path() / "sounds.json", text);
        try {
            SoundList::load(dir.path());
            ADD_FAILURE() << what << ": loaded";
        } catch (const SoundError& e) {
            EXPECT_NE(std::string(e.what()).find("sounds.json"), std::string::npos)
                << what << ": " << e.what();
        }
    }
}

// The headless backend refuses what the window refuses: a name that is not a shipped sound.
TEST(RecordedSound, PlaysOnlyShippedSounds) {
    HeadlessPlatform platform;
    SoundOutput& sound = platform.sound();
    Playback song = sound.playMusic("Song_main_menu", [] {});
    EXPECT_TRUE(song);
    EXPECT_TRUE(sound.playEffect("Sound_woosh_open"));
    EXPECT_FALSE(sound.playEffect("woosh"));
    EXPECT_FALSE(sound.playMusic("Song_nothing", [] {})) << "an unknown song leaves the music playing";
    std::vector<std::string> recorded;
    for (const auto& e : platform.takeEvents())
        recorded.push_back(e.value("asset", e["type"].get<std::string>()));
    EXPECT_EQ(recorded, (std::vector<std::string>{"Song_main_menu", "Sound_woosh_open"}));
}

}  // namespace
}  // namespace vimble
