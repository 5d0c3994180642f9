// The GL renderer of this machine, asked of a short-lived process of the game's own: loading a GL
// driver costs the game 60 MB or more when it is a software one, and it would then draw nothing.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vimble {

// The option on which the game's executable only prints its GL renderer (see printGlRenderer).
inline constexpr std::string_view kGlProbeOption = "--print-gl-renderer";

// GL_RENDERER as the game's executable (run with kGlProbeOption) finds it on the same display;
// nothing when the probe cannot run, fails or takes longer than `timeout`.
std::optional<std::string> probeGlRenderer(std::chrono::milliseconds timeout);
// What the probe process runs: a hidden window's GL context, its GL_RENDERER on standard output.
// Returns the exit code: 0 when it printed one.
int printGlRenderer();

}  // namespace vimble
