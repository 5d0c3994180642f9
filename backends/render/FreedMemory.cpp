// The C library's heap: trimmed on demand, one for every thread.
#include "backends/render/FreedMemory.hpp"

#include <malloc.h>

namespace vimble {

void returnFreedMemory() {
    malloc_trim(0);
}

void shareOneHeap() {
    mallopt(M_ARENA_MAX, 1);
}

}  // namespace vimble
