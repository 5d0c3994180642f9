// The browser build's resident memory: Node's own count under the driver, and in a page the
// WebAssembly memory, which holds everything the game has and never shrinks.
#include "runtime/device/ResidentMemory.hpp"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(double, vimbleResidentBytes, (), {
    if (typeof process != "undefined" && process.memoryUsage) return process.memoryUsage().rss;
    return HEAP8.length;
});
// clang-format on

}  // namespace

namespace vimble {

std::int64_t residentMemoryKib() {
    return static_cast<std::int64_t>(vimbleResidentBytes()) / 1024;
}

}  // namespace vimble
