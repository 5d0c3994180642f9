// The C library's heap settings for pictures: fixed mapping threshold, trimming on demand.
#include "backends/render/FreedMemory.hpp"

#include <malloc.h>

#include <mutex>

namespace vimble {

void keepLargePicturesInOwnPages() {
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnPagesFromBytes)); });
}

void returnFreedMemory() {
    malloc_trim(0);
}

}  // namespace vimble
