// Screenshots: the stage drawn by the shared renderer and composited in software.
#include "backends/headless/Screenshot.hpp"

#include "backends/render/Compositor.hpp"
#include "backends/render/Renderer.hpp"
#include "runtime/core/GameFiles.hpp"

namespace vimble {

std::string saveScreenshot(Stage& stage, const std::filesystem::path& file) {
    try {
        Renderer renderer(gameFilesDir());
        Compositor compositor;
        return writePng(compositor.composite(renderer.build(stage)), file);
    } catch (const RenderError& e) {
        return std::string("cannot draw the screenshot: ") + e.what();
    }
}

}  // namespace vimble
