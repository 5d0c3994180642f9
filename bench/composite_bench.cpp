// Compositing alone, on the caller's thread or in stripes beside it: a full-stage frame of the
// kind the loading circle and the popups make (an opaque backdrop, pictures turned, scaled and
// faded over it, a dimmed band), and bands of the stage as small changes are, to see where
// striping starts to pay. Real time is the frame's wait; CPU time is every thread's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/Compositor.hpp"

namespace vimble {
namespace {

std::shared_ptr<Bitmap> noisyPicture(int w, int h, unsigned seed, bool opaque) {
    auto b = makeBitmap(w, h);
    std::mt19937 rng(seed);
    for (std::size_t i = 0; i < b->pixels.size(); i += 4) {
        std::uint8_t a = opaque ? 0xFF : std::uint8_t(0x80 + rng() % 0x80);
        for (int c = 0; c < 3; ++c) b->pixels[i + std::size_t(c)] = std::uint8_t(rng() % (a + 1u));
        b->pixels[i + 3] = a;
    }
    if (opaque) b->opaquePart = {0, 0, double(w), double(h)};
    return b;
}

// A stage of that size as a loading screen over a popup: the backdrop, a dozen pictures at rest,
// a dimmed band, and unless `atRest` a turning circle and a larger one scaled and fading.
DrawList busyStage(int width, int height, bool atRest = false) {
    DrawList list;
    list.width = width;
    list.height = height;
    list.quads.push_back({noisyPicture(width, height, 1, true), Matrix{}, 1, std::nullopt});
    for (int i = 0; i < 12; ++i)
        list.quads.push_back(
            {noisyPicture(300, 200, 2 + unsigned(i), false),
             Matrix::translate((i * 250) % (width - 200), (i * 157) % std::max(1, height - 100)), 1,
             std::nullopt});
    DrawQuad dim;
    dim.fill = Colour::hex(0x000000, 0.5);
    dim.fillArea = {0, 0, double(width), double(height)};
    list.quads.push_back(dim);
    if (atRest) return list;
    const double cx = width / 2.0, cy = height / 2.0;
    list.quads.push_back({noisyPicture(654, 654, 40, false),
                          Matrix::translate(cx, cy) * Matrix::rotate(17) * Matrix::translate(-327, -327), 1,
                          std::nullopt});
    list.quads.push_back(
        {noisyPicture(1066, 1066, 41, false),
         Matrix::translate(cx, cy) * Matrix::scale(0.83, 0.83) * Matrix::translate(-533, -533), 0.6,
         std::nullopt});
    return list;
}

// range(0): paint threads beside the caller's; range(1): 1 with the turning and fading circles.
void BM_CompositeFullStage(benchmark::State& state) {
    const DrawList list = busyStage(1080, 1920, state.range(1) == 0);
    Compositor compositor(unsigned(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(compositor.composite(list, Compositor::Redraw::Whole).pixels.data());
}
BENCHMARK(BM_CompositeFullStage)
    ->ArgNames({"threads", "turning"})
    ->ArgsProduct({{0, 1, 2, 3, 5, 7}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The floor's own frame (one opaque full-stage picture) as the game's compositor would make it:
// the floor itself is measured on one thread, so that it stays what it always was.
void BM_FloorFrameStriped(benchmark::State& state) {
    DrawList list;
    list.width = 1080;
    list.height = 1920;
    list.quads.push_back({noisyPicture(1080, 1920, 1, true), Matrix{}, 1, std::nullopt});
    Compositor compositor(unsigned(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(compositor.composite(list, Compositor::Redraw::Whole).pixels.data());
}
BENCHMARK(BM_FloorFrameStriped)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(3)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// range(0): paint threads; range(1): rows of a full-width band changed (1080 pixels each), with
// pictures at rest only, striped however small it is.
void BM_CompositeBand(benchmark::State& state) {
    const DrawList list = busyStage(1080, int(state.range(1)), true);
    const auto pixels = std::size_t(1080 * state.range(1));
    Compositor compositor(unsigned(state.range(0)),
                          std::min(Compositor::kPixelsPerStripe, pixels / Compositor::kFewestStripes));
    for (auto _ : state)
        benchmark::DoNotOptimize(compositor.composite(list, Compositor::Redraw::Whole).pixels.data());
    state.counters["pixels"] = double(pixels);
}
BENCHMARK(BM_CompositeBand)
    ->ArgNames({"threads", "rows"})
    ->ArgsProduct({{0, 3}, {16, 64, 128, 256, 512}})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace vimble
