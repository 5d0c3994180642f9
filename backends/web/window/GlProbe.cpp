// The page has no GL probe: no process can be started, and a browser's WebGL is the GPU's or its
// own software one either way. The renderer's own context answers once it is made.
#include "backends/sdl/GlProbe.hpp"

// The desktop's fields for the probe process have no use here.
#pragma clang diagnostic ignored "-Wunused-private-field"

namespace vimble {

GlProbe::GlProbe() = default;

GlProbe::~GlProbe() = default;

std::optional<std::string> GlProbe::result(std::chrono::milliseconds) {
    return std::nullopt;
}

std::string glDisplayKey() {
    return "webgl";
}

std::optional<std::string> readGlProbeCache(const std::filesystem::path&, const std::string&) {
    return std::nullopt;
}

void writeGlProbeCache(const std::filesystem::path&, const std::string&, const std::string&) {}

int printGlRenderer() {
    return 1;
}

}  // namespace vimble
