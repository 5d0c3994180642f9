// The sound bank on SDL_mixer's dummy device: loading, missing files, handles and the music's end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "backends/sdl/MixerSound.hpp"
#include "runtime/core/GameFiles.hpp"

namespace vimble {
namespace {

const std::filesystem::path kSounds = gameFilesDir() / "sounds";

class MixerSoundTest : public ::testing::Test {
protected:
    // No sound card in tests: the dummy driver mixes into nothing, in real time.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(MixerSoundTest, LoadsEveryAssetTheGameShips) {
    MixerSound sound(kSounds);
    EXPECT_FALSE(sound.silent());
    const SoundList shipped = SoundList::load(kSounds);
    ASSERT_FALSE(shipped.names().empty());
    for (const std::string& name : shipped.names()) EXPECT_TRUE(sound.playEffect(name)) << name;
}

TEST_F(MixerSoundTest, AMissingFileStopsTheStartNamingIt) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vimble-sounds-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    std::filesystem::copy(kSounds, dir);
    std::filesystem::remove(dir / "Sound_applause.ogg");
    try {
        MixerSound sound(dir);
        FAIL() << "a missing sound loaded";
    } catch (const SoundError& e) {
        EXPECT_NE(std::string(e.what()).find("Sound_applause.ogg"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(MixerSoundTest, EffectsOverlapAndStopOnlyThemselves) {
    MixerSound sound(kSounds);
    Playback fail = sound.playEffect("Sound_youFail");
    Playback woosh = sound.playEffect("Sound_woosh_open");
    ASSERT_TRUE(fail && woosh);
    EXPECT_NE(fail.id, woosh.id);
    EXPECT_EQ(Mix_Playing(-1), 2);
    sound.stop(woosh);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the fail sound plays on";
    sound.stop(woosh);
    sound.stop(Playback{});
    EXPECT_EQ(Mix_Playing(-1), 1) << "stopping a stopped or idle playback does nothing";
}

TEST_F(MixerSoundTest, AnUnknownAssetPlaysNothing) {
    MixerSound sound(kSounds);
    EXPECT_FALSE(sound.playEffect("Sound_nothing"));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerSoundTest, OnlyAMusicThatEndsByItselfRunsItsEndCallback) {
    MixerSound sound(kSounds);
    int ends = 0;
    Playback first = sound.playMusic("Song_main_menu", [&] { ++ends; });
    ASSERT_TRUE(first);
    sound.pump();
    EXPECT_EQ(ends, 0) << "still playing";

    Playback second = sound.playMusic("Song_main_menu", [&] { ends += 100; });
    sound.stop(first);
    sound.pump();
    EXPECT_EQ(ends, 0) << "replaced music does not report an end, and its old handle stops nothing";
    EXPECT_EQ(Mix_Playing(0), 1);

    sound.stop(second);
    sound.pump();
    EXPECT_EQ(ends, 0) << "a stopped music does not report an end";

    // The mixer halting the channel on its own stands for the song reaching its end.
    sound.playMusic("Song_main_menu", [&] { ++ends; });
    Mix_HaltChannel(0);
    sound.pump();
    sound.pump();
    EXPECT_EQ(ends, 1) << "the end is reported once, on the game thread";
}

}  // namespace
}  // namespace vimble
