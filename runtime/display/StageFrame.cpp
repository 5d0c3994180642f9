// The column a portrait stage takes on a wide screen.
#include "runtime/display/StageFrame.hpp"

#include <algorithm>
#include <cmath>

namespace vimble {

StageFrame StageFrame::fit(int screenWidth, int screenHeight) {
    // Compared in whole numbers, so a screen of exactly the design frame's shape is not framed.
    const long long wide = static_cast<long long>(screenWidth) * kShapeHeight;
    const long long shape = static_cast<long long>(screenHeight) * kShapeWidth;
    if (wide <= shape) return whole(screenWidth, screenHeight);
    const int column = std::clamp(
        static_cast<int>(std::lround(double(screenHeight) * kShapeWidth / kShapeHeight)), 1, screenWidth);
    return {screenWidth, screenHeight, (screenWidth - column) / 2, column};
}

}  // namespace vimble
