// Full screen for the window: the window system's own, or in a page the browser's, which goes full
// screen with the page and lets the canvas follow it.
#pragma once

#include <SDL.h>

#include <string>

namespace vimble {

bool isFullScreen(SDL_Window* window);
// Returns "" or why full screen cannot be entered or left.
std::string setFullScreen(SDL_Window* window, bool on);

}  // namespace vimble
