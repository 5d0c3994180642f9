// Handing the memory of dropped pictures back to the system, so a screen change lowers the footprint.
#pragma once

namespace vimble {

// Returns what the heap holds free to the system (after a screen's pictures were let go). Pictures
// are not given pages of their own instead: mapping and zeroing a new one for every picture drawn
// costs the animations more time than it saves memory at the peak.
void returnFreedMemory();

// Threads started after this allocate from the one heap the game's thread uses. The paint threads
// allocate the pictures: heaps of their own would each keep their freed pages apart from the
// others' and raise the peak by 5 to 8 MB at full HD.
void shareOneHeap();

}  // namespace vimble
