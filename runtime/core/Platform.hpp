// What a backend supplies to the game besides the frame loop: sound, the browser, and an event log.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "runtime/sound/Sound.hpp"

namespace vimble {

class Platform {
public:
    virtual ~Platform() = default;
    virtual SoundOutput& sound() = 0;
    // Opens a link in the user's browser.
    virtual void openUrl(const std::string& url) = 0;
    // Puts text on the desktop's clipboard; false where there is none or it refused.
    virtual bool copyToClipboard(const std::string& /*text*/) { return false; }
    // Something an outside observer may want to know about (a request made, an extension called).
    // The headless backend keeps these for the automation driver; the window ignores them.
    virtual void record(nlohmann::json /*event*/) {}
};

}  // namespace vimble
