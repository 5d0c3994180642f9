// Averaging 2 x 2 pixels into one: premultiplied colour averages as the picture would be drawn.
#include "backends/render/HalfSize.hpp"

#include <cstdint>
#include <vector>

namespace vimble {

namespace {

// The mean of four ARGB32 pixels, channel by channel, rounded: two channels at a time in 16-bit lanes.
std::uint32_t mean(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    constexpr std::uint32_t kLanes = 0x00FF00FF, kHalf = 0x00020002;
    const std::uint32_t even = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kHalf;
    const std::uint32_t odd =
        ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) + kHalf;
    return ((even >> 2) & kLanes) | (((odd >> 2) & kLanes) << 8);
}

}  // namespace

void paintHalfSize(const Bitmap& source, int padX, int padY, Bitmap& half) {
    // Each source row copied behind padX transparent pixels and ahead of enough more, so every
    // output pixel reads two whole pairs.
    const std::size_t padded = static_cast<std::size_t>(2 * half.width);
    std::vector<std::uint32_t> top(padded, 0), bottom(padded, 0);
    auto load = [&](std::vector<std::uint32_t>& into, int y) {
        std::fill(into.begin(), into.end(), 0);
        if (y < 0 || y >= source.height) return;
        const auto* r = reinterpret_cast<const std::uint32_t*>(source.pixels.data() +
                                                               static_cast<std::size_t>(y) * source.stride);
        std::copy(r, r + source.width, into.begin() + padX);
    };
    for (int j = 0; j < half.height; ++j) {
        load(top, 2 * j - padY);
        load(bottom, 2 * j - padY + 1);
        auto* out =
            reinterpret_cast<std::uint32_t*>(half.pixels.data() + static_cast<std::size_t>(j) * half.stride);
        for (std::size_t i = 0; i < static_cast<std::size_t>(half.width); ++i)
            out[i] = mean(top[2 * i], top[2 * i + 1], bottom[2 * i], bottom[2 * i + 1]);
    }
}

}  // namespace vimble
