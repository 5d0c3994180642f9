// Cost of the shop and overlay art: loading the library, the shop grid's first draw, a frame of the
// turning loading circle, all at 1080 x 1920.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <memory>
#include <string>

#include "backends/render/Compositor.hpp"
#include "backends/render/Renderer.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/display/Stage.hpp"

namespace vimble {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kRatio = 1920.0 / 1136;

// Every class file read, checked and built once, as at start-up; heap_kb is what the loaded library
// keeps for the whole game, once the files' text and parsed documents are gone.
void BM_LoadArtLibrary(benchmark::State& state) {
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        const ArtLibrary art = ArtLibrary::load(gameFilesDir());
        held = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(art.classNames().size());
    }
    state.counters["heap_kb"] = double(held) / 1024;
}
BENCHMARK(BM_LoadArtLibrary)->Unit(benchmark::kMillisecond);

struct Scene {
    Stage stage{kWidth, kHeight};
    Renderer renderer{gameFilesDir()};
    Compositor compositor;
    Scene() { stage.setTextEngine(&renderer.textEngine()); }
    ~Scene() { stage.setTextEngine(nullptr); }
    Element& add(const ArtLibrary& art, const std::string& name, double x, double y, double scale) {
        Element& e = stage.addChild(art.build(name));
        e.x = x;
        e.y = y;
        e.scaleX = e.scaleY = scale;
        return e;
    }
    const Bitmap& draw() { return compositor.composite(renderer.build(stage)); }
};

// The six cells with their cards, pictures and price buttons, rasterised from nothing: the frame the
// shop opens in.
void BM_FirstDrawOfTheShopGrid(benchmark::State& state) {
    const ArtLibrary art = ArtLibrary::load(gameFilesDir());
    const double scale = std::ceil(kRatio * 100) / 100;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        const Rect slot = art.build("CELL_tumb_iap")->getBounds(nullptr);
        const double w = slot.width * scale, h = slot.height * scale;
        for (int i = 0; i < 6; ++i) {
            const double x = (kWidth - (3 * w + 20)) / 2 + (w + 10) * (i % 3);
            const double y = 420 + (h + 10 * scale) * (i / 3);
            scene->add(art, "CELL_iap_bg_content", x, y, scale);
            scene->add(art, "SPRITE_coin_IAP" + std::to_string(i + 1), x + w / 2, y + h / 2, scale);
            scene->add(art, "BTN_iap_price", x + w / 2, y + h - 58 * scale, scale);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene->draw().pixels.data());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstDrawOfTheShopGrid)->Unit(benchmark::kMillisecond);

// One frame of the loading overlay while its circle turns, resampled: the whole circle turning
// (argument 0), or its arc alone over the still disc, as the game turns it (1).
void BM_LoadingCircleTurningFrame(benchmark::State& state) {
    const ArtLibrary art = ArtLibrary::load(gameFilesDir());
    Scene scene;
    scene.add(art, "popup_splash_loading_screen", 0, 0, kRatio);
    Element& circle = scene.add(art, "icon_rotate_loading", kWidth / 2.0, kHeight / 2.0, 2 * kRatio);
    Element& turning = state.range(0) == 0 ? circle : requirePart(circle, "arc");
    for (auto _ : state) {
        turning.rotation += 6;
        benchmark::DoNotOptimize(scene.draw().pixels.data());
    }
}
BENCHMARK(BM_LoadingCircleTurningFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vimble
