// The presenter chosen from what the window's renderer really draws with.
#include "backends/sdl/PresenterChoice.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace vimble {

std::string_view presenterKindName(PresenterKind kind) {
    switch (kind) {
        case PresenterKind::Geometry:
            return "geometry";
        case PresenterKind::Composite:
            return "composite";
        case PresenterKind::Surface:
            return "surface";
    }
    return "?";
}

std::optional<PresenterKind> presenterKindNamed(std::string_view name) {
    for (PresenterKind k : {PresenterKind::Geometry, PresenterKind::Composite, PresenterKind::Surface})
        if (presenterKindName(k) == name) return k;
    return std::nullopt;
}

bool isSoftwareGl(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "swrast", "software"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return lower.find(s) != std::string::npos; });
}

PresenterChoice choosePresenterKind(std::string_view wanted, std::string_view renderer,
                                    std::string_view glRenderer) {
    if (std::optional<PresenterKind> forced = presenterKindNamed(wanted))
        return {*forced, "forced by --presenter"};
    if (renderer.empty()) return {PresenterKind::Surface, "no renderer could be made"};
    if (renderer == "software") return {PresenterKind::Surface, "SDL's renderer is software"};
    if (isSoftwareGl(glRenderer))
        return {PresenterKind::Surface, "the GL renderer is software (" + std::string(glRenderer) + ")"};
    return {PresenterKind::Geometry, "a GPU renderer (" + std::string(renderer) +
                                         (glRenderer.empty() ? "" : ", " + std::string(glRenderer)) + ")"};
}

std::string currentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace vimble
