// The sound bank on SDL_mixer's dummy device: loading, missing files, handles and the music's end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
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

// A copy of the shipped sounds in a scratch folder, to damage.
class SoundFolder {
public:
    SoundFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vimble-sounds-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        dir_ = pattern;
        std::filesystem::copy(kSounds, dir_);
    }
    ~SoundFolder() { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

TEST_F(MixerSoundTest, AMissingOrForeignFileStopsTheStartNamingIt) {
    for (bool missing : {true, false}) {
        SoundFolder folder;
        const std::filesystem::path file = folder.dir() / "Sound_applause.ogg";
        if (missing) {
            std::filesystem::remove(file);
        } else {
            std::ofstream(file, std::ios::binary | std::ios::trunc)
                << "RIFF....WAVEfmt not an Ogg Vorbis file";
        }
        try {
            MixerSound sound(folder.dir());
            FAIL() << "a " << (missing ? "missing" : "foreign") << " sound loaded";
        } catch (const SoundError& e) {
            EXPECT_NE(std::string(e.what()).find("Sound_applause.ogg"), std::string::npos) << e.what();
        }
    }
}

// The sounds decode on their own thread once the window has shown its first frame: whenever the
// game asks for one, before, during or after the decoding, it plays at once.
TEST_F(MixerSoundTest, ASoundAskedForWhileTheBankDecodesStillPlays) {
    enum class When { BeforeDecoding, WhileDecoding, AfterAPump };
    for (When when : {When::BeforeDecoding, When::WhileDecoding, When::AfterAPump}) {
        MixerSound sound(kSounds);
        if (when != When::BeforeDecoding) sound.startDecoding();
        if (when == When::AfterAPump) sound.pump();  // takes the bank if it is ready, else nothing
        int ends = 0;
        EXPECT_TRUE(sound.playMusic("Song_main_menu", [&] { ++ends; })) << static_cast<int>(when);
        EXPECT_TRUE(sound.playEffect("Sound_click_standard")) << static_cast<int>(when);
        EXPECT_EQ(Mix_Playing(0), 1) << "the music plays from the moment it is asked for";
        EXPECT_EQ(Mix_Playing(-1), 2);
        sound.pump();
        EXPECT_EQ(ends, 0) << "a music that waited for the bank does not end at once";
        sound.startDecoding();  // a second call changes nothing
        EXPECT_EQ(Mix_Playing(-1), 2);
    }
}

// A file that looks like Ogg Vorbis but does not decode: the start goes on, and that one sound
// is silent while the others play.
TEST_F(MixerSoundTest, AFileThatDoesNotDecodeIsSilentAlone) {
    SoundFolder folder;
    const std::filesystem::path file = folder.dir() / "Sound_applause.ogg";
    std::string head(35, '\0');
    std::ifstream(file, std::ios::binary).read(head.data(), 35);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << head << std::string(64, '\xff');
    MixerSound sound(folder.dir());
    sound.startDecoding();
    EXPECT_FALSE(sound.playEffect("Sound_applause"));
    EXPECT_TRUE(sound.playEffect("Sound_woosh_open"));
    EXPECT_EQ(Mix_Playing(-1), 1);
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
