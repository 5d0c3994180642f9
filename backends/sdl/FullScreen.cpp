// Full screen on the desktop: the whole screen at its own resolution, the window's place kept.
#include "backends/sdl/FullScreen.hpp"

namespace vimble {

bool isFullScreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string setFullScreen(SDL_Window* window, bool on) {
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return SDL_GetError();
    return "";
}

}  // namespace vimble
