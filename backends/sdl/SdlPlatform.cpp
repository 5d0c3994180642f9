// Links open in the system's browser; what the game records goes to the window's log when asked.
#include "backends/sdl/SdlPlatform.hpp"

#include <SDL.h>

#include <cstdio>

namespace vimble {

void SdlPlatform::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "vimble: cannot open a link: %s\n", SDL_GetError());
}

void SdlPlatform::record(nlohmann::json event) {
    if (!logEvents_) return;
    std::printf("event %s\n", event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
}

}  // namespace vimble
