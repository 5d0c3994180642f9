// Links open in the system's browser; what the game records goes to the window's log when asked.
#include "backends/sdl/SdlPlatform.hpp"

#include <SDL.h>

#include <cstdio>

namespace vimble {

void WindowEventLog::add(nlohmann::json event) {
    if (!keep) return;
    event["at"] = clock ? clock->elapsed().count() : 0;
    events.push_back(std::move(event));
}

Playback SoundRecorder::playEffect(const std::string& asset) {
    Playback p = mixer_.playEffect(asset);
    if (p) log_.add({{"type", "sound"}, {"asset", asset}});
    return p;
}

Playback SoundRecorder::playMusic(const std::string& asset, std::function<void()> onEnd) {
    Playback previous = music_;
    Playback p = mixer_.playMusic(asset, [this, onEnd = std::move(onEnd)] {
        music_ = {};
        log_.add({{"type", "music_end"}});
        if (onEnd) onEnd();
    });
    if (!p) return p;
    if (previous) log_.add({{"type", "music_stop"}});
    music_ = p;
    log_.add({{"type", "music_play"}, {"asset", asset}});
    return p;
}

void SoundRecorder::stop(Playback p) {
    mixer_.stop(p);
    if (!p || p.id != music_.id) return;
    music_ = {};
    log_.add({{"type", "music_stop"}});
}

void SoundRecorder::setMuted(bool muted) {
    SoundOutput::setMuted(muted);
    mixer_.setMuted(muted);
}

void SdlPlatform::openUrl(const std::string& url) {
    log_.add({{"type", "link"}, {"url", url}});
    if (SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "vimble: cannot open a link: %s\n", SDL_GetError());
}

bool SdlPlatform::copyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    std::fprintf(stderr, "vimble: cannot use the clipboard: %s\n", SDL_GetError());
    return false;
}

void SdlPlatform::record(nlohmann::json event) {
    if (printEvents_) {
        std::printf("event %s\n",
                    event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        std::fflush(stdout);
    }
    log_.add(std::move(event));
}

}  // namespace vimble
