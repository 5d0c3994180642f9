// Stripes balanced by the changed pixels in them, not by rows: a change is often a band of the
// stage (a popup, the timer bar) with nothing above or below it.
#include "backends/render/Stripes.hpp"

#include <algorithm>

namespace vimble {

std::size_t pixelsIn(const std::vector<PixelBox>& areas, int height) {
    std::size_t pixels = 0;
    for (const PixelBox& b : areas) {
        PixelBox in = withinRows(b, {0, height});
        pixels += std::size_t(in.width) * std::size_t(in.height);
    }
    return pixels;
}

std::vector<RowSpan> stripesOver(const std::vector<PixelBox>& areas, int height, unsigned count) {
    std::vector<std::size_t> perRow(std::size_t(std::max(height, 0)), 0);
    for (const PixelBox& b : areas) {
        PixelBox in = withinRows(b, {0, height});
        for (int y = in.y; y < in.y + in.height; ++y) perRow[std::size_t(y)] += std::size_t(in.width);
    }
    std::size_t total = 0;
    for (std::size_t n : perRow) total += n;
    std::vector<RowSpan> stripes;
    if (total == 0 || count == 0) return stripes;

    // Stripe k ends where the running count of pixels first reaches k / count of them.
    std::size_t done = 0;
    int y = 0;
    for (unsigned k = 1; k <= count && y < height; ++k) {
        while (y < height && perRow[std::size_t(y)] == 0) ++y;
        if (y == height) break;
        const std::size_t goal = total * k / count;
        RowSpan s{y, y};
        while (s.bottom < height && done < goal) done += perRow[std::size_t(s.bottom++)];
        if (s.bottom == s.top) continue;  // this share lay in a row the stripe before took
        while (perRow[std::size_t(s.bottom - 1)] == 0) --s.bottom;
        stripes.push_back(s);
        y = s.bottom;
    }
    return stripes;
}

PixelBox withinRows(const PixelBox& box, const RowSpan& rows) {
    int top = std::max(box.y, rows.top), bottom = std::min(box.y + box.height, rows.bottom);
    if (bottom <= top || box.width <= 0) return {};
    return {box.x, top, box.width, bottom - top};
}

}  // namespace vimble
