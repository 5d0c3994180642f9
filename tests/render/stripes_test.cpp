// Compositing in stripes on several threads: the stripes cut a change fairly, and the frame is the
// one a single thread composites, byte for byte, however the stripes fall across the pictures.
#include "backends/render/Stripes.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/Compositor.hpp"

namespace vimble::test {
namespace {

TEST(Stripes, CutTheChangedRowsIntoFairShares) {
    struct Case {
        const char* what;
        std::vector<PixelBox> areas;
        unsigned count;
        std::vector<RowSpan> stripes;
    };
    const Case cases[] = {
        {"the whole stage", {{0, 0, 100, 400}}, 4, {{0, 100}, {100, 200}, {200, 300}, {300, 400}}},
        {"a band: the rows above and below are left out", {{0, 100, 50, 40}}, 2, {{100, 120}, {120, 140}}},
        {"two areas far apart", {{0, 0, 10, 10}, {0, 300, 10, 10}}, 2, {{0, 10}, {300, 310}}},
        {"a wide row weighs more than a narrow one",
         {{0, 0, 300, 10}, {0, 10, 100, 60}},
         2,
         {{0, 25}, {25, 70}}},
        {"fewer rows than threads", {{0, 50, 10, 2}}, 4, {{50, 51}, {51, 52}}},
        {"one thread", {{0, 0, 10, 10}, {0, 20, 10, 10}}, 1, {{0, 30}}},
        {"off the stage", {{0, -20, 10, 30}, {0, 390, 10, 30}}, 2, {{0, 10}, {390, 400}}},
        {"nothing changed", {}, 4, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(stripesOver(c.areas, 400, c.count), c.stripes) << c.what;
}

// A picture that is no flat colour, translucent at its edges, so a seam or a shifted sample shows.
std::shared_ptr<Bitmap> patterned(int w, int h, unsigned seed) {
    auto b = makeBitmap(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t a = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 0x60 : 0xFF;
            auto* p = &b->pixels[std::size_t(y) * b->stride + std::size_t(x) * 4];
            for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(rng() % (a + 1u));
            p[3] = a;
        }
    return b;
}

// Pictures scaled, turned and faded over rows where stripes fall, at fractions of a pixel that
// change every frame, a flat dimmed band, and a clipped picture.
class StripedScene {
public:
    StripedScene() {
        for (unsigned i = 0; i < 12; ++i)
            pictures_.push_back(patterned(30 + 7 * int(i), 20 + 11 * int(i), i));
        list_.width = 240;
        list_.height = 320;
        list_.background = Colour::hex(0x203040);
    }

    const DrawList& next() {
        std::uniform_real_distribution<double> unit(0, 1);
        list_.quads.clear();
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            DrawQuad q;
            q.bitmap = pictures_[i];
            double angle = i % 3 == 0 ? 0 : 360 * unit(rng_);
            double scale = i % 4 == 1 ? 1 : 0.4 + 1.8 * unit(rng_);
            q.transform = Matrix::translate(240 * unit(rng_) - 20, 340 * unit(rng_) - 20) *
                          Matrix::rotate(angle) * Matrix::scale(scale, scale * (0.8 + 0.4 * unit(rng_)));
            q.alpha = i % 2 ? 1 : 0.2 + 0.8 * unit(rng_);
            if (i == 5) q.clip = Rect{30.5, 60.25, 150, 170};
            list_.quads.push_back(std::move(q));
        }
        DrawQuad dim;
        dim.fill = Colour::hex(0x000000, 0.4);
        dim.fillArea = {0, std::floor(320 * unit(rng_)), 240, 70};
        list_.quads.insert(list_.quads.begin() + 6, dim);
        return list_;
    }

private:
    std::mt19937 rng_{7};
    std::vector<std::shared_ptr<Bitmap>> pictures_;
    DrawList list_;
};

int differingBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n, bool alphaUsed) {
    int wrong = 0;
    for (std::size_t i = 0; i < n; ++i) wrong += (alphaUsed || i % 4 != 3) && a[i] != b[i];
    return wrong;
}

TEST(StripedCompositing, IsTheFrameOneThreadComposites) {
#ifdef __EMSCRIPTEN__
    // The browser's threads come from a pool of eight made before main: two compositors of six
    // would wait for threads that never start.
    const std::initializer_list<unsigned> threadCounts = {1u, 3u};
#else
    const std::initializer_list<unsigned> threadCounts = {1u, 3u, 6u};
#endif
    for (unsigned threads : threadCounts) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        StripedScene scene;
        Compositor striped(threads, 1000), into(threads, 1000), alone;
        std::vector<std::uint8_t> window(std::size_t(240) * 4 * 320, 0x5A);
        const PixelTarget target{window.data(), 240, 320, 240 * 4, true};
        for (int frame = 0; frame < 60; ++frame) {
            const DrawList& list = scene.next();
            // Half the frames whole, half only where they changed: boxes cut by stripes as well.
            const auto redraw = frame % 2 ? Compositor::Redraw::ChangedAreas : Compositor::Redraw::Whole;
            const Bitmap& expected = alone.composite(list, Compositor::Redraw::Whole);
            const Bitmap& frameStriped = striped.composite(list, redraw);
            into.compositeInto(list, target, redraw);
            ASSERT_EQ(differingBytes(frameStriped.pixels.data(), expected.pixels.data(),
                                     expected.pixels.size(), true),
                      0)
                << "frame " << frame;
            ASSERT_EQ(differingBytes(window.data(), expected.pixels.data(), window.size(), false), 0)
                << "the window's pixels, frame " << frame;
        }
    }
}

}  // namespace
}  // namespace vimble::test
