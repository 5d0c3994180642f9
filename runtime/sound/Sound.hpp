// Sound playback as the game sees it: one-shot effects that may overlap and one music channel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vimble {

// Names a playback; 0 is "nothing playing". Stopping a finished or unknown playback does nothing.
struct Playback {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // asset is a name of the shipped sound list ("Sound_woosh_open", "Song_main_menu").
    virtual Playback playEffect(const std::string& asset) = 0;
    // Replaces whatever music plays; onEnd runs on the game thread when the music ends by itself.
    virtual Playback playMusic(const std::string& asset, std::function<void()> onEnd) = 0;
    virtual void stop(Playback p) = 0;
    // Delivers end notifications that arrived since the last frame (the audio thread only queues them).
    virtual void pump() {}
    // The player's mute of all sound, apart from the game's own switches: what plays goes on
    // playing unheard, so unmuting brings back the music where it stands.
    virtual void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

private:
    bool muted_ = false;
};

}  // namespace vimble
