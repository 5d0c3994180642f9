// Runtime facts of the desktop: platform identifier, locale, capability summary.
#pragma once

#include <SDL.h>

#include <string>

namespace vimble {

// "WIN-desktop-" and the operating system, e.g. "WIN-desktop-linux": the desktop build is the
// game's "WIN" platform whatever system it runs on.
std::string desktopPlatformIdentifier();
// The first preferred locale as "fr_FR" (or "fr" without a region); "en_US" when none is known.
std::string preferredLocale();
// Renderer, display size and SDL version, e.g. "renderer software; display 1280x1024@60Hz; SDL 2.26.5".
std::string capabilitySummary(SDL_Window* window, const std::string& renderer,
                              const std::string& audioDriver);

}  // namespace vimble
