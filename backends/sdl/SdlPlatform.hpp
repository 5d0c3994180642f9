// What the desktop window supplies to the game besides frames: sound and the browser, and a record
// of what the game did for scripts that watch or work the window.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "backends/sdl/MixerSound.hpp"
#include "runtime/core/Platform.hpp"
#include "runtime/device/Device.hpp"

namespace vimble {

// What the game did, kept for the control channel once it asks, each stamped with the game's time.
struct WindowEventLog {
    bool keep = false;
    const Clock* clock = nullptr;
    std::vector<nlohmann::json> events;
    void add(nlohmann::json event);
};

// The window's sound as the game sees it: the mixer, and when asked, a record of each playback in
// the driver's event form (sound, music_play, music_stop, music_end).
class SoundRecorder : public SoundOutput {
public:
    SoundRecorder(MixerSound& mixer, WindowEventLog& log) : mixer_(mixer), log_(log) {}
    Playback playEffect(const std::string& asset) override;
    Playback playMusic(const std::string& asset, std::function<void()> onEnd) override;
    void stop(Playback p) override;
    void pump() override { mixer_.pump(); }
    void setMuted(bool muted) override;

private:
    MixerSound& mixer_;
    WindowEventLog& log_;
    Playback music_;
};

class SdlPlatform : public Platform {
public:
    // printEvents: what the game records (answers judged, requests made) goes to standard output,
    // one "event {...}" line each, for scripts that watch the window.
    SdlPlatform(MixerSound& sound, bool printEvents) : printEvents_(printEvents), sound_(sound, log_) {}
    SoundOutput& sound() override { return sound_; }
    void openUrl(const std::string& url) override;
    bool copyToClipboard(const std::string& text) override;
    void record(nlohmann::json event) override;

    // Events are stamped with this clock's time since launch.
    void setClock(const Clock& clock) { log_.clock = &clock; }
    // Keeps what the game records and plays, for takeEvents (the control channel).
    void keepEvents() { log_.keep = true; }
    std::vector<nlohmann::json> takeEvents() { return std::exchange(log_.events, {}); }

private:
    bool printEvents_;
    WindowEventLog log_;
    SoundRecorder sound_;
};

}  // namespace vimble
