// Shrinking art: pictures averaged down to half their size, and how close that stays to drawing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/HalfSize.hpp"
#include "tests/render/RenderFixture.hpp"

namespace vimble::test {
namespace {

std::uint32_t& word(Bitmap& b, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(b.pixels.data() + static_cast<size_t>(y) * b.stride)[x];
}
std::uint32_t word(const Bitmap& b, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(b.pixels.data() + static_cast<size_t>(y) * b.stride)[x];
}

// 3 x 2 pixels shifted one right: the first column of the half averages a transparent pair with
// the first source column; the second the next two columns. Each channel rounds on its own.
TEST(HalfSize, AveragesEachChannelOfTheTwoByTwoItCoversWithTheOddOriginPadded) {
    auto source = makeBitmap(3, 2);
    word(*source, 0, 0) = 0xFF000004;
    word(*source, 0, 1) = 0xFF000002;
    word(*source, 1, 0) = 0x80FF0000;
    word(*source, 2, 0) = 0x80FF0000;
    word(*source, 1, 1) = 0x00000003;
    word(*source, 2, 1) = 0x40000001;
    auto half = makeBitmap(2, 1);
    paintHalfSize(*source, 1, 0, *half);
    EXPECT_EQ(word(*half, 0, 0), 0x80000002u);  // (0 + 0 + 255 + 255) / 4, (4 + 2) / 4 rounded up
    EXPECT_EQ(word(*half, 1, 0), 0x50800001u);  // (128+128+0+64)/4, (255+255)/4 rounded, (3+1)/4
}

// Every pixel of a wider picture, each padding: the mean of what it covers, channel by channel.
TEST(HalfSize, EveryPixelIsTheRoundedMeanOfWhatItCovers) {
    auto source = makeBitmap(11, 5);
    std::uint32_t seed = 12345;
    for (int y = 0; y < source->height; ++y)
        for (int x = 0; x < source->width; ++x) word(*source, x, y) = seed = seed * 1664525u + 1013904223u;
    for (int padX : {0, 1})
        for (int padY : {0, 1}) {
            auto half = makeBitmap((11 + padX + 1) / 2, (5 + padY + 1) / 2);
            paintHalfSize(*source, padX, padY, *half);
            auto at = [&](int x, int y) -> std::uint32_t {
                return x >= 0 && x < source->width && y >= 0 && y < source->height ? word(*source, x, y) : 0;
            };
            for (int j = 0; j < half->height; ++j)
                for (int i = 0; i < half->width; ++i) {
                    const int x = 2 * i - padX, y = 2 * j - padY;
                    std::uint32_t want = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        std::uint32_t sum = 2;
                        for (std::uint32_t v : {at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)})
                            sum += (v >> shift) & 0xFF;
                        want |= (sum / 4) << shift;
                    }
                    EXPECT_EQ(word(*half, i, j), want) << "pad " << padX << padY << " at " << i << ", " << j;
                }
        }
}

// A burst leaving: a soft, gradient-filled disc shrinking from rest to a fifth of its size. Its
// pictures come from the one drawn at rest, each half the last, and stay about as close to drawing
// it anew as resampling it is.
TEST(HalfSize, AShrinkingPictureIsAveragedDownAndStaysAsCloseToDrawingAnewAsResampling) {
    RenderFixture cached, anew;
    anew.renderer.drawEverythingAnew(true);
    auto disc = [](RenderFixture& f) -> Element& {
        auto e = std::make_unique<Element>();
        e->graphics().beginFill(
            Paint::radial({0, 0}, 80, {{0, Colour::hex(0x33aa33)}, {1, Colour::hex(0x115511, 0.2)}}));
        e->graphics().drawCircle(0, 0, 80);
        e->graphics().endFill();
        e->graphics().lineStyle(6, 0xffffff);
        e->graphics().drawCircle(0, 0, 50);
        e->x = 100.5;
        e->y = 99.25;
        return f.add(std::move(e));
    };
    Element &a = disc(cached), &b = disc(anew);
    auto last = cached.renderer.build(cached.stage).quads.at(0).bitmap;
    int halved = 0, resampledFar = 0;
    for (int i = 1; i <= 8; ++i) {
        a.scaleX = a.scaleY = b.scaleX = b.scaleY = std::pow(0.2, i / 8.0);
        const DrawList& list = cached.renderer.build(cached.stage);
        auto picture = list.quads.at(0).bitmap;
        const Bitmap& shown = cached.compositor.composite(list);
        if (picture != last) {
            EXPECT_TRUE(picture->width == (last->width + 1) / 2 || picture->width == last->width / 2 + 1)
                << "frame " << i << ": " << picture->width << " after " << last->width;
            ++halved;
        }
        last = picture;
        const Bitmap& drawn = anew.frame();
        int far = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const std::uint32_t p = word(shown, x, y), q = word(drawn, x, y);
                int worst = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
                if (worst > 16) ++far;
            }
        // No further from drawing anew than the sharp picture resampled (frame 1) already is.
        if (i == 1) resampledFar = far;
        EXPECT_LE(far, resampledFar * 5 / 4) << "frame " << i;
    }
    EXPECT_GE(halved, 2);
}

// A lost star's circle pops in at about twice its size and shrinks back, whatever scale its first
// frame falls on: below that scale it is resampled or averaged down, never drawn from its shapes again.
TEST(HalfSize, AShrinkingPictureIsNeverDrawnAgainWhateverScaleItWasDrawnAt) {
    for (double first : {3.1108, 3.1257, 2.0, 1.7}) {
        RenderFixture f;
        Element& circle = f.box(60.5, 60.25, 40, 40, 0xcc3333, 20);
        circle.scaleX = circle.scaleY = first;
        auto last = f.renderer.build(f.stage).quads.at(0).bitmap;
        for (double scale = first * 0.995; scale > first * 0.3; scale *= 0.995) {
            circle.scaleX = circle.scaleY = scale;
            auto picture = f.renderer.build(f.stage).quads.at(0).bitmap;
            EXPECT_TRUE(picture == last || picture->width == (last->width + 1) / 2 ||
                        picture->width == last->width / 2 + 1)
                << "drawn at " << first << ", shown at " << scale << ": " << picture->width << " after "
                << last->width;
            last = picture;
        }
    }
}

}  // namespace
}  // namespace vimble::test
