// The resident memory, from the page counts Linux keeps for every process.
#include "runtime/device/ResidentMemory.hpp"

#include <unistd.h>

#include <fstream>

namespace vimble {

std::int64_t residentMemoryKib() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace vimble
