// Sound through SDL_mixer: overlapping one-shot effects held decoded, and one streamed music that
// reports its end.
#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/sound/Sound.hpp"
#include "runtime/sound/SoundList.hpp"

namespace vimble {

class MixerSound : public SoundOutput {
public:
    // Opens the audio device and checks every sound of soundDir's list (sounds.json): a missing
    // file, one that is not a regular file or not Ogg Vorbis, throws SoundError naming it. Decoding
    // the effects waits for startDecoding() or the first effect played; the music of the list is
    // never decoded whole but streamed from its file as it plays. Without an audio device the game
    // runs silent, with one message on stderr.
    explicit MixerSound(const std::filesystem::path& soundDir);
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    // Decodes the sounds on a thread of their own, once: the window calls it after its first frame
    // is on screen, so decoding holds up neither the renderer nor that frame. A playback asked for
    // before the sounds are all decoded waits for them (and starts the decoding if need be), so
    // no sound is lost.
    void startDecoding();

    Playback playEffect(const std::string& asset) override;
    Playback playMusic(const std::string& asset, std::function<void()> onEnd) override;
    void stop(Playback p) override;
    // Runs the music's end callback when it has played to its end since the last call; takes the
    // decoded sounds once they are ready.
    void pump() override;
    // Silences every channel; what plays goes on, unheard.
    void setMuted(bool muted) override;
    // Holds every playback where it stands (the game is suspended), and lets them go on.
    void setPaused(bool paused);

    bool silent() const { return !device_.open; }
    // The audio driver in use, or "none".
    std::string driver() const;

private:
    // Opens the audio device, and closes it after the bank has been freed (it is declared first).
    struct AudioDevice {
        AudioDevice();
        ~AudioDevice();
        AudioDevice(const AudioDevice&) = delete;
        AudioDevice& operator=(const AudioDevice&) = delete;
        bool open = false;
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct MusicDeleter {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    using Music = std::unique_ptr<Mix_Music, MusicDeleter>;
    using Bank = std::map<std::string, Chunk, std::less<>>;
    // What the decoding thread hands over: the sounds, and a line for each file it could not decode.
    struct Decoded {
        Bank bank;
        std::vector<std::string> failures;
    };

    static constexpr int kChannels = 23;  // effects; the music plays apart from them

    static void checkFile(const std::filesystem::path& file);
    static Decoded decode(std::vector<std::pair<std::string, std::filesystem::path>> files);
    // The music opened for streaming, once; null (said once on stderr) when it cannot be.
    Mix_Music* music(const std::string& asset);
    // The decoded sound, waiting for the decoding thread if it is still at work; null for a file
    // that could not be decoded.
    Mix_Chunk* chunk(const std::string& asset);
    void takeDecoded();
    void haltMusic();

    AudioDevice device_;
    SoundList list_;
    std::vector<std::pair<std::string, std::filesystem::path>> toDecode_;
    Bank bank_;
    std::map<std::string, Music, std::less<>> songs_;
    std::vector<std::string> unplayable_;  // music already reported as unplayable
    // Declared after the bank and the device, so it is waited for before either goes.
    std::future<Decoded> decoding_;
    std::uint64_t next_ = 1;
    std::vector<std::uint64_t> channelPlayback_;  // the effect each channel was last given
    std::uint64_t music_ = 0;
    std::function<void()> musicEnd_;
};

}  // namespace vimble
