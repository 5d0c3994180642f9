// The sound bank on SDL_mixer's dummy device: loading, missing files, handles and the music's end.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    for (const std::string& name : shipped.names()) {
        if (shipped.isMusic(name))
            EXPECT_TRUE(sound.playMusic(name, [] {})) << name;
        else
            EXPECT_TRUE(sound.playEffect(name)) << name;
    }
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
        EXPECT_EQ(Mix_PlayingMusic(), 1) << "the music plays from the moment it is asked for";
        EXPECT_EQ(Mix_Playing(-1), 1);
        sound.pump();
        EXPECT_EQ(ends, 0) << "a music asked for during the decoding does not end at once";
        sound.startDecoding();  // a second call changes nothing
        EXPECT_EQ(Mix_Playing(-1), 1);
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

// A 40-second sound: too long to hold decoded as an effect, and no length at all for a song that
// streams from its file.
TEST_F(MixerSoundTest, ALongEffectIsNotDecodedAndASongOfAnyLengthStreams) {
    const std::filesystem::path longSound =
        std::filesystem::path(VIMBLE_TEST_DIR) / "window/fixtures/silence-40s.ogg";
    SoundFolder folder;
    for (const char* name : {"Sound_applause.ogg", "Song_main_menu.ogg"})
        std::filesystem::copy_file(longSound, folder.dir() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    MixerSound sound(folder.dir());
    sound.startDecoding();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sound.playEffect("Sound_applause"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        said.find("Sound_applause.ogg cannot be loaded: it lasts 40 s, longer than an effect may (30 s)"),
        std::string::npos)
        << said;
    EXPECT_TRUE(sound.playEffect("Sound_woosh_open"));
    EXPECT_TRUE(sound.playMusic("Song_main_menu", [] {}));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// A pipe or a device in place of a sound would hold the start for ever.
TEST_F(MixerSoundTest, ASoundThatIsNotARegularFileStopsTheStartNamingIt) {
    for (const char* kind : {"pipe", "device"}) {
        SoundFolder folder;
        const std::filesystem::path file = folder.dir() / "Song_main_menu.ogg";
        std::filesystem::remove(file);
        if (std::string(kind) == "pipe")
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", file);
        try {
            MixerSound sound(folder.dir());
            ADD_FAILURE() << "a " << kind << " loaded";
        } catch (const SoundError& e) {
            EXPECT_EQ(
                std::string(e.what()).rfind("sound file " + file.string() + " cannot be loaded: it is a ", 0),
                0u)
                << e.what();
        }
    }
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
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    sound.stop(second);
    sound.pump();
    EXPECT_EQ(ends, 0) << "a stopped music does not report an end";

    // The mixer halting the music on its own stands for the song reaching its end.
    sound.playMusic("Song_main_menu", [&] { ++ends; });
    Mix_HaltMusic();
    sound.pump();
    sound.pump();
    EXPECT_EQ(ends, 1) << "the end is reported once, on the game thread";
}

}  // namespace
}  // namespace vimble
