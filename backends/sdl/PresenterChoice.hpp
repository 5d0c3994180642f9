// Which way the window shows its frames: a real GPU draws the pictures as textures; without one
// (no GL at all, or a GL that is itself software) the frame is composited on the CPU and only its
// changed rectangles go to the window.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace vimble {

enum class PresenterKind {
    Geometry,   // every picture a texture on the renderer (a real GPU)
    Composite,  // one composited frame as a streaming texture of the renderer
    Surface,    // one composited frame copied into the window's own pixels, no renderer at all
};

std::string_view presenterKindName(PresenterKind kind);
// "geometry", "composite" or "surface"; nothing for any other name.
std::optional<PresenterKind> presenterKindNamed(std::string_view name);

struct PresenterChoice {
    PresenterKind kind = PresenterKind::Surface;
    std::string why;  // one line for the frame trace
};

// `wanted` is the forced presenter ("" to choose); `renderer` the SDL render driver made ("" when
// none could be); `glRenderer` its GL_RENDERER string when it draws with GL.
PresenterChoice choosePresenterKind(std::string_view wanted, std::string_view renderer,
                                    std::string_view glRenderer);
// Mesa's CPU rasterisers: llvmpipe, softpipe, swrast (and the software renderer of other drivers).
bool isSoftwareGl(std::string_view glRenderer);
// The GL_RENDERER of the GL context current on this thread, "" without one.
std::string currentGlRenderer();

}  // namespace vimble
