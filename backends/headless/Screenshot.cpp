// Screenshots: stands in until the renderer composites frames.
#include "backends/headless/Screenshot.hpp"

namespace vimble {

std::string saveScreenshot(Stage&, const std::filesystem::path&) { return "drawing is not available yet"; }

}  // namespace vimble
