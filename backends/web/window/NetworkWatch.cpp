// The page's network watch: the browser's online and offline events, heard where the desktop hears
// Linux's reports of links and routes. Each is one change, so no burst needs gathering.
#include "backends/sdl/NetworkWatch.hpp"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, vimbleWatchNetwork, (), {
    Module.vimbleNetworkChanged = false;
    var changed = function() { Module.vimbleNetworkChanged = true; };
    window.addEventListener("online", changed);
    window.addEventListener("offline", changed);
});

EM_JS(int, vimbleTakeNetworkChange, (), {
    var changed = Module.vimbleNetworkChanged;
    Module.vimbleNetworkChanged = false;
    return changed ? 1 : 0;
});
// clang-format on

}  // namespace

// The desktop's fields for its socket have no use here.
#pragma clang diagnostic ignored "-Wunused-private-field"

namespace vimble {

NetworkWatch::NetworkWatch() {
    vimbleWatchNetwork();
}

NetworkWatch::~NetworkWatch() = default;

bool NetworkWatch::poll(Ms) {
    return vimbleTakeNetworkChange() != 0;
}

}  // namespace vimble
