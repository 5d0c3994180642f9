// Facts about the desktop, asked of SDL once at start.
#include "backends/sdl/DeviceFacts.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/device/Capabilities.hpp"

namespace vimble {

std::string desktopPlatformIdentifier() {
    std::string os = SDL_GetPlatform();
    std::transform(os.begin(), os.end(), os.begin(),
                   [](unsigned char c) { return c == ' ' ? '-' : std::tolower(c); });
    return "WIN-desktop-" + os;
}

std::string preferredLocale() {
    std::string result = "en_US";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            result = locales[0].language;
            if (locales[0].country) result += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
    }
    return result;
}

std::string capabilitySummary(SDL_Window* window, const std::string& renderer,
                              const std::string& audioDriver) {
    std::vector<Capability> pairs = {{"os", SDL_GetPlatform()}};
    pairs.emplace_back("renderer", renderer);
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) {
        pairs.emplace_back("screen", std::to_string(mode.w) + "x" + std::to_string(mode.h));
        pairs.emplace_back("refresh", std::to_string(mode.refresh_rate));
    }
    SDL_version v;
    SDL_GetVersion(&v);
    pairs.emplace_back(
        "sdl", std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch));
    pairs.emplace_back("audio", audioDriver);
    return vimble::capabilitySummary(pairs);
}

}  // namespace vimble
