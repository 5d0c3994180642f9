// SDL_mixer playback of the game's sound bank.
#include "backends/sdl/MixerSound.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace vimble {

namespace {

// The sound libraries below SDL (ALSA above all) print their own lines on standard error while
// they look for a device that is not there. The game says in one line of its own that it has no
// sound, so their lines are dropped while the device is opened, on the main thread, at start.
class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace

MixerSound::AudioDevice::AudioDevice() {
    std::string failure;
    {
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("no audio (") + SDL_GetError() + ")";
        } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            failure = std::string("no audio device (") + Mix_GetError() + ")";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "vimble: %s; the game plays silently\n", failure.c_str());
        return;
    }
    open = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannel + 1);
}

MixerSound::AudioDevice::~AudioDevice() {
    if (!open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerSound::MixerSound(const std::filesystem::path& soundDir)
    : list_(SoundList::load(soundDir)), channelPlayback_(kChannels, 0) {
    for (const std::string& name : list_.names()) {
        std::filesystem::path file = list_.file(name);
        if (!device_.open) {
            checkSilently(file);
            continue;
        }
        Chunk chunk(Mix_LoadWAV(file.string().c_str()));
        if (!chunk) throw SoundError("sound file " + file.string() + " cannot be loaded: " + Mix_GetError());
        bank_.emplace(name, std::move(chunk));
    }
}

// Silent, the assets are still read, so that a missing or foreign file fails every start alike.
// The mixer decodes only with a device open, so its first page is checked instead: an Ogg page
// ("OggS") whose first packet is a Vorbis identification header ("\x01vorbis" at byte 28).
void MixerSound::checkSilently(const std::filesystem::path& file) {
    char head[35] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SoundError("sound file " + file.string() + " cannot be loaded: it cannot be opened");
    in.read(head, sizeof head);
    if (in.gcount() != sizeof head || std::memcmp(head, "OggS", 4) != 0 ||
        std::memcmp(head + 28, "\x01vorbis", 7) != 0)
        throw SoundError("sound file " + file.string() + " cannot be loaded: it is not Ogg Vorbis");
}

MixerSound::~MixerSound() {
    if (device_.open) Mix_HaltChannel(-1);  // before the chunks they play are freed
}

std::string MixerSound::driver() const {
    const char* name = device_.open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "none";
}

Playback MixerSound::playEffect(const std::string& asset) {
    if (!list_.accept(asset)) return {};
    if (!device_.open) return {next_++};
    Mix_Chunk* chunk = bank_.at(asset).get();
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel is busy: the oldest effect gives way to the new one.
        int oldest = Mix_GroupOldest(-1);
        if (oldest < 0) return {};
        Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(oldest, chunk, 0);
        if (channel < 0) return {};
    }
    channelPlayback_[static_cast<size_t>(channel)] = next_;
    return {next_++};
}

Playback MixerSound::playMusic(const std::string& asset, std::function<void()> onEnd) {
    if (!list_.accept(asset)) return {};
    haltMusic();
    if (!device_.open) return {next_++};
    if (Mix_PlayChannel(kMusicChannel, bank_.at(asset).get(), 0) < 0) return {};
    music_ = next_++;
    musicEnd_ = std::move(onEnd);
    channelPlayback_[kMusicChannel] = music_;
    return {music_};
}

void MixerSound::haltMusic() {
    if (!music_) return;
    music_ = 0;
    musicEnd_ = nullptr;
    Mix_HaltChannel(kMusicChannel);
}

void MixerSound::stop(Playback p) {
    if (!p || !device_.open) return;
    if (p.id == music_) return haltMusic();
    for (int channel = kMusicChannel + 1; channel < kChannels; ++channel)
        if (channelPlayback_[static_cast<size_t>(channel)] == p.id && Mix_Playing(channel))
            Mix_HaltChannel(channel);
}

void MixerSound::setMuted(bool muted) {
    SoundOutput::setMuted(muted);
    if (device_.open) Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
}

void MixerSound::setPaused(bool paused) {
    if (!device_.open) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

// The end is found by asking the mixer on the game thread each frame, rather than through
// SDL_mixer's finished hooks, which run on the audio thread and also fire when the game halts the
// music itself. A halt clears music_ first, so only a natural end reaches the callback.
void MixerSound::pump() {
    if (!music_ || Mix_Playing(kMusicChannel)) return;
    music_ = 0;
    if (auto end = std::exchange(musicEnd_, nullptr)) end();
}

}  // namespace vimble
