// A picture brought down to half its size by averaging, for art shrinking faster than it is worth
// drawing again.
#pragma once

#include "backends/render/DrawList.hpp"

namespace vimble {

// Fills `half` (its width and height at least half the source's, padded, rounded up; its pixels
// allocated) with the source at half size: each pixel the mean of the 2 x 2 source pixels it covers,
// the source shifted right by padX and down by padY (0 or 1) so that an odd origin stays aligned.
void paintHalfSize(const Bitmap& source, int padX, int padY, Bitmap& half);

}  // namespace vimble
