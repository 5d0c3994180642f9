// A frame's changed areas cut into horizontal stripes of about equal work, one for each thread
// that composites them side by side.
#pragma once

#include <cstddef>
#include <vector>

#include "backends/render/FrameDamage.hpp"

namespace vimble {

// Rows of the stage, from top up to (not including) bottom.
struct RowSpan {
    int top = 0;
    int bottom = 0;
    bool operator==(const RowSpan&) const = default;
};

// The areas' pixels inside the stage's rows (overlaps counted twice).
std::size_t pixelsIn(const std::vector<PixelBox>& areas, int height);

// At most `count` stripes, top to bottom, that together hold every row the areas touch, each with
// about the same number of the areas' pixels. No stripe is empty; rows no area touches are left
// out where a stripe starts or ends.
std::vector<RowSpan> stripesOver(const std::vector<PixelBox>& areas, int height, unsigned count);

// The part of the box inside the rows (empty when none).
PixelBox withinRows(const PixelBox& box, const RowSpan& rows);

}  // namespace vimble
