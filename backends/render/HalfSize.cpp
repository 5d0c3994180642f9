// Averaging 2 x 2 pixels into one: premultiplied colour averages as the picture would be drawn.
#include "backends/render/HalfSize.hpp"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Two output pixels from four source pixels of each row, rounded as mean() rounds.
void meanOfTwoPairs(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
    const __m128i first = _mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i second = _mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
    __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(2)), 2);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(sum, sum));
}
#endif

}  // namespace

void paintHalfSize(const Bitmap& source, int padX, int padY, Bitmap& half) {
    auto row = [&](int y) -> const std::uint32_t* {
        if (y < 0 || y >= source.height) return nullptr;
        return reinterpret_cast<const std::uint32_t*>(source.pixels.data() +
                                                      static_cast<std::size_t>(y) * source.stride);
    };
    auto at = [&](const std::uint32_t* r, int x) -> std::uint32_t {
        return r && x >= 0 && x < source.width ? r[x] : 0;
    };
    for (int j = 0; j < half.height; ++j) {
        const std::uint32_t *top = row(2 * j - padY), *bottom = row(2 * j - padY + 1);
        auto* out =
            reinterpret_cast<std::uint32_t*>(half.pixels.data() + static_cast<std::size_t>(j) * half.stride);
        int i = 0;
#if defined(__SSE2__)
        // Inside the picture, two at a time; the edges (a padded column or row) one by one below.
        if (top && bottom) {
            for (; i < padX; ++i)
                out[i] = mean(at(top, 2 * i - padX), at(top, 2 * i - padX + 1), at(bottom, 2 * i - padX),
                              at(bottom, 2 * i - padX + 1));
            for (; 2 * i - padX + 3 < source.width; i += 2)
                meanOfTwoPairs(top + (2 * i - padX), bottom + (2 * i - padX), out + i);
        }
#endif
        for (; i < half.width; ++i) {
            const int x = 2 * i - padX;
            out[i] = mean(at(top, x), at(top, x + 1), at(bottom, x), at(bottom, x + 1));
        }
    }
}

}  // namespace vimble
