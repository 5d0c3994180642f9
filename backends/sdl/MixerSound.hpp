// Sound through SDL_mixer: overlapping one-shot effects and one music channel that reports its end.
#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/sound/Sound.hpp"
#include "runtime/sound/SoundList.hpp"

namespace vimble {

class MixerSound : public SoundOutput {
public:
    // Loads every sound of soundDir's list (sounds.json) at once; a missing or unreadable file
    // throws SoundError naming it. Without an audio device the game runs silent, with one message on stderr.
    explicit MixerSound(const std::filesystem::path& soundDir);
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    Playback playEffect(const std::string& asset) override;
    Playback playMusic(const std::string& asset, std::function<void()> onEnd) override;
    void stop(Playback p) override;
    // Runs the music's end callback when it has played to its end since the last call.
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
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    static constexpr int kMusicChannel = 0;  // reserved, so effects never take it
    static constexpr int kChannels = 24;

    void checkSilently(const std::filesystem::path& file);
    void haltMusic();

    AudioDevice device_;
    SoundList list_;
    std::map<std::string, Chunk, std::less<>> bank_;
    std::uint64_t next_ = 1;
    std::vector<std::uint64_t> channelPlayback_;  // the playback each channel was last given
    std::uint64_t music_ = 0;
    std::function<void()> musicEnd_;
};

}  // namespace vimble
