// The GL renderer of this machine, asked of a short-lived process of the game's own: loading a GL
// driver costs the game 60 MB or more when it is a software one, and it would then draw nothing.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vimble {

// The option on which the game's executable only prints its GL renderer (see printGlRenderer).
inline constexpr std::string_view kGlProbeOption = "--print-gl-renderer";

// Started as soon as the display is open, so the probe runs while the game loads.
class GlProbe {
public:
    // Runs the game's executable with kGlProbeOption on the display SDL has opened.
    GlProbe();
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // GL_RENDERER as the probe found it; nothing when it could not run, failed, or has not
    // answered within `timeout` (it is then stopped). Asked once.
    std::optional<std::string> result(std::chrono::milliseconds timeout);

private:
    pid_t child_ = -1;
    int output_ = -1;
};

// What the last start's probe found on the same display, remembered in a small file so the next
// start need not wait for it: one line, the display's key, a tab, the GL renderer.
std::string glDisplayKey();  // the video driver and the display it opened
std::optional<std::string> readGlProbeCache(const std::filesystem::path& file, const std::string& key);
void writeGlProbeCache(const std::filesystem::path& file, const std::string& key,
                       const std::string& renderer);

// What the probe process runs: a hidden window's GL context, its GL_RENDERER on standard output.
// Returns the exit code: 0 when it printed one.
int printGlRenderer();

}  // namespace vimble
