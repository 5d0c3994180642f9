// The area a gauge's mask shows, in the gauge's space. A mask is not drawn, so it counts for nothing
// in bounds and sizes; the bars are measured against its shape instead.
#pragma once

#include "runtime/display/Element.hpp"

namespace vimble {

inline Rect maskArea(const Element& mask) {
    return mask.localMatrix().transformRect(mask.contentBounds());
}

}  // namespace vimble
