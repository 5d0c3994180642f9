// How much memory the game's process holds, for the driver's stats and the soak test.
#pragma once

#include <cstdint>

namespace vimble {

// The resident memory in KiB, or 0 where the system does not say.
std::int64_t residentMemoryKib();

}  // namespace vimble
