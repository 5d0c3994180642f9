// Full screen in a page: the page itself goes full screen and the canvas, sized by the page,
// follows it with a resize. SDL's own would size the canvas to the screen before the browser has
// agreed, and a browser agrees only shortly after the player's key or tap.
#include "backends/sdl/FullScreen.hpp"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, vimblePageIsFullScreen, (), { return document.fullscreenElement ? 1 : 0; });

EM_JS(void, vimblePageSetFullScreen, (int on), {
    var done = on ? document.documentElement.requestFullscreen({navigationUI: "hide"}) : document.exitFullscreen();
    done.catch(function (e) { console.error("vimble: full screen cannot be " + (on ? "entered" : "left") + ": " + e.message); });
});
// clang-format on

}  // namespace

namespace vimble {

bool isFullScreen(SDL_Window*) {
    return vimblePageIsFullScreen() != 0;
}

std::string setFullScreen(SDL_Window*, bool on) {
    if (on != isFullScreen(nullptr)) vimblePageSetFullScreen(on ? 1 : 0);
    return "";
}

}  // namespace vimble
