// Trimming the C library's heap on demand.
#include "backends/render/FreedMemory.hpp"

#include <malloc.h>

namespace vimble {

void returnFreedMemory() {
    malloc_trim(0);
}

}  // namespace vimble
