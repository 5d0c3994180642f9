// Path data in the SVG style (M L H V C Q Z, absolute and relative) turned into path operations.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/display/Graphics.hpp"

namespace vimble {

// Throws ArtError with the offending command or number and its position.
std::vector<PathOp> parsePathData(std::string_view data);

}  // namespace vimble
