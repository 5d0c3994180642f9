// Handing the memory of dropped pictures back to the system, so a screen change lowers the footprint.
#pragma once

#include <cstddef>

namespace vimble {

// Pictures at or above this size get pages of their own from the system, returned the moment they
// are freed. Without a fixed threshold the C library raises it after each large free, so later
// full-screen pictures land in the heap, which keeps its peak.
constexpr std::size_t kOwnPagesFromBytes = 256 * 1024;

// Sets the threshold above, once for the process (the C library has one for all).
void keepLargePicturesInOwnPages();
// Returns what the heap holds free to the system (after a screen's pictures were dropped).
void returnFreedMemory();

}  // namespace vimble
