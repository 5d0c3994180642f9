// SDL_mixer playback of the game's sound bank.
#include "backends/sdl/MixerSound.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "runtime/core/RegularFile.hpp"

namespace vimble {

namespace {

// The longest effect held decoded: every effect of the game lasts a few seconds, and a decoded
// second takes 172 KiB (44.1 kHz stereo), so a long file handed over as an effect would take the
// memory a song streamed from its file never does.
constexpr double kLongestEffectSeconds = 30;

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
}

MixerSound::AudioDevice::~AudioDevice() {
    if (!open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerSound::MixerSound(const std::filesystem::path& soundDir)
    : list_(SoundList::load(soundDir)), channelPlayback_(kChannels, 0) {
    for (const std::string& name : list_.names()) {
        checkFile(list_.file(name));
        // The mixer decodes only with a device open; silent, the check is all there is.
        if (device_.open && !list_.isMusic(name)) toDecode_.emplace_back(name, list_.file(name));
    }
}

void MixerSound::startDecoding() {
    if (toDecode_.empty()) return;
    decoding_ = std::async(std::launch::async, decode, std::exchange(toDecode_, {}));
}

// Read at start whether or not the sound plays, so that a missing or foreign file fails every
// start alike, before the window opens: the file's first Ogg page ("OggS") must carry a Vorbis
// identification header ("\x01vorbis" at byte 28).
void MixerSound::checkFile(const std::filesystem::path& file) {
    auto refuse = [&](const std::string& why) {
        return SoundError("sound file " + file.string() + " cannot be loaded: " + why);
    };
    char head[35] = {};
    try {
        const OpenedFile opened = openRegularFile(file, kSoundFileCap);
        if (::read(opened.fd(), head, sizeof head) != static_cast<ssize_t>(sizeof head))
            throw refuse("it is not Ogg Vorbis");
    } catch (const FileReadError& e) {
        throw refuse(e.what());
    }
    if (std::memcmp(head, "OggS", 4) != 0 || std::memcmp(head + 28, "\x01vorbis", 7) != 0)
        throw refuse("it is not Ogg Vorbis");
}

namespace {

// One effect decoded whole, from the file's bytes read once, or a line saying why not. Its length
// is asked of the stream's own headers first, so a long sound is never decoded.
Mix_Chunk* decodeEffect(const std::filesystem::path& file, std::string& failure) {
    std::string bytes;
    try {
        bytes = readRegularFile(file, kSoundFileCap);
    } catch (const FileReadError& e) {
        failure = e.what();
        return nullptr;
    }
    const int size = static_cast<int>(bytes.size());
    Mix_Music* probe = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), size), 1);
    if (!probe) {
        failure = Mix_GetError();
        return nullptr;
    }
    const double seconds = Mix_MusicDuration(probe);
    Mix_FreeMusic(probe);
    if (!(seconds >= 0 && seconds <= kLongestEffectSeconds)) {
        char why[96];
        std::snprintf(why, sizeof why, "it lasts %.0f s, longer than an effect may (%.0f s)",
                      std::isfinite(seconds) ? seconds : 0.0, kLongestEffectSeconds);
        failure = std::isfinite(seconds) && seconds >= 0 ? why : "its length cannot be read";
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), size), 1);
    if (!chunk) failure = Mix_GetError();
    return chunk;
}

}  // namespace

// On the decoding thread. It touches no channel: the game thread plays nothing until it has the
// bank, so the two never share a chunk.
MixerSound::Decoded MixerSound::decode(std::vector<std::pair<std::string, std::filesystem::path>> files) {
    Decoded decoded;
    for (const auto& [name, file] : files) {
        std::string failure;
        if (Chunk chunk{decodeEffect(file, failure)})
            decoded.bank.emplace(name, std::move(chunk));
        else
            decoded.failures.push_back("sound file " + file.string() + " cannot be loaded: " + failure);
    }
    // SDL keeps an error buffer for each thread that reported an error; this thread is not one SDL
    // made, so nothing else would let go of it when it ends.
    SDL_TLSCleanup();
    return decoded;
}

void MixerSound::takeDecoded() {
    if (!decoding_.valid()) return;
    Decoded decoded = decoding_.get();
    bank_ = std::move(decoded.bank);
    // A file that passed the check but does not decode: that one sound stays silent.
    for (const std::string& failure : decoded.failures)
        std::fprintf(stderr, "vimble: %s; it plays silently\n", failure.c_str());
}

Mix_Chunk* MixerSound::chunk(const std::string& asset) {
    startDecoding();
    takeDecoded();
    auto found = bank_.find(asset);
    return found == bank_.end() ? nullptr : found->second.get();
}

MixerSound::~MixerSound() {
    if (!device_.open) return;
    // Before the chunks and the songs they play are freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

// Opened through the same checks as every file the game reads; the mixer then reads the file as
// the song plays, a few kilobytes at a time.
Mix_Music* MixerSound::music(const std::string& asset) {
    if (auto found = songs_.find(asset); found != songs_.end()) return found->second.get();
    const std::filesystem::path file = list_.file(asset);
    std::string failure;
    Music song;
    try {
        OpenedFile opened = openRegularFile(file, kSoundFileCap);
        std::FILE* stream = fdopen(opened.fd(), "rb");
        if (!stream) throw FileReadError(std::strerror(errno), false);
        opened.release();  // the stream owns it now
        SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
        if (!source) std::fclose(stream);
        // The mixer owns the source from here, whether it can play it or not.
        song.reset(source ? Mix_LoadMUS_RW(source, 1) : nullptr);
        if (!song) failure = SDL_GetError();
    } catch (const FileReadError& e) {
        failure = e.what();
    }
    if (!song) {
        if (std::find(unplayable_.begin(), unplayable_.end(), asset) == unplayable_.end()) {
            std::fprintf(stderr, "vimble: sound file %s cannot be played: %s; it plays silently\n",
                         file.string().c_str(), failure.c_str());
            unplayable_.push_back(asset);
        }
        return nullptr;
    }
    return songs_.emplace(asset, std::move(song)).first->second.get();
}

std::string MixerSound::driver() const {
    const char* name = device_.open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "none";
}

Playback MixerSound::playEffect(const std::string& asset) {
    if (!list_.accept(asset)) return {};
    if (!device_.open) return {next_++};
    Mix_Chunk* chunk = this->chunk(asset);
    if (!chunk) return {};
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
    Mix_Music* song = music(asset);
    if (!song || Mix_PlayMusic(song, 0) != 0) return {};
    music_ = next_++;
    musicEnd_ = std::move(onEnd);
    return {music_};
}

void MixerSound::haltMusic() {
    if (!music_) return;
    music_ = 0;
    musicEnd_ = nullptr;
    Mix_HaltMusic();
}

void MixerSound::stop(Playback p) {
    if (!p || !device_.open) return;
    if (p.id == music_) return haltMusic();
    for (int channel = 0; channel < kChannels; ++channel)
        if (channelPlayback_[static_cast<size_t>(channel)] == p.id && Mix_Playing(channel))
            Mix_HaltChannel(channel);
}

void MixerSound::setMuted(bool muted) {
    SoundOutput::setMuted(muted);
    if (!device_.open) return;
    Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
    Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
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
    if (decoding_.valid() && decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        takeDecoded();
    if (!music_ || Mix_PlayingMusic()) return;
    music_ = 0;
    if (auto end = std::exchange(musicEnd_, nullptr)) end();
}

}  // namespace vimble
