// What the desktop window supplies to the game besides frames: sound and the browser.
#pragma once

#include "backends/sdl/MixerSound.hpp"
#include "runtime/core/Platform.hpp"

namespace vimble {

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(MixerSound& sound) : sound_(sound) {}
    SoundOutput& sound() override { return sound_; }
    void openUrl(const std::string& url) override;

private:
    MixerSound& sound_;
};

}  // namespace vimble
