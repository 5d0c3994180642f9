// Links open in the system's browser.
#include "backends/sdl/SdlPlatform.hpp"

#include <cstdio>

#include <SDL.h>

namespace vimble {

void SdlPlatform::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) std::fprintf(stderr, "vimble: cannot open a link: %s\n", SDL_GetError());
}

}  // namespace vimble
