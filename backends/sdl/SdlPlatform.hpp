// What the desktop window supplies to the game besides frames: sound and the browser.
#pragma once

#include "backends/sdl/MixerSound.hpp"
#include "runtime/core/Platform.hpp"

namespace vimble {

class SdlPlatform : public Platform {
public:
    // logEvents: what the game records (answers judged, requests made) goes to standard output,
    // one "event {...}" line each, for scripts that watch the window.
    SdlPlatform(MixerSound& sound, bool logEvents) : sound_(sound), logEvents_(logEvents) {}
    SoundOutput& sound() override { return sound_; }
    void openUrl(const std::string& url) override;
    void record(nlohmann::json event) override;

private:
    MixerSound& sound_;
    bool logEvents_;
};

}  // namespace vimble
