// Frame cost of the renderer and the headless compositor on a busy full-HD portrait scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "backends/render/Compositor.hpp"
#include "backends/render/Renderer.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// A challenge screen's worth of art: gradient background, 40 shapes, 4 turned boxes with digits,
// 10 text fields; a dozen of them slide every frame.
struct BusyScene {
    Stage stage{kWidth, kHeight};
    Renderer renderer{gameFilesDir()};
    Compositor compositor;
    std::vector<Element*> movers;
    int frame = 0;

    BusyScene() {
        stage.setTextEngine(&renderer.textEngine());
        auto bg = std::make_unique<Element>();
        bg->graphics().beginFill(
            Paint::linear({0, 0}, {0, kHeight}, {{0, Colour::hex(0x2b5f3a)}, {1, Colour::hex(0x0f2a18)}}));
        bg->graphics().drawRect(0, 0, kWidth, kHeight);
        bg->graphics().endFill();
        stage.addChild(std::move(bg));

        for (int i = 0; i < 40; ++i) {
            auto e = std::make_unique<Element>();
            double size = 30 + (i * 37) % 120;
            if (i % 2 == 0) {
                e->graphics().beginFill(Paint::radial(
                    {0, 0}, size, {{0, Colour::hex(0xffe08a)}, {1, Colour::hex(0xc07830, 0.8)}}));
                e->graphics().drawCircle(0, 0, size / 2);
            } else {
                e->graphics().lineStyle(4, 0x3b2412);
                e->graphics().beginFill(0x8c5a2c, 0.9);
                e->graphics().drawRoundRect(-size / 2, -size / 3, size, size * 2 / 3, 10);
            }
            e->graphics().endFill();
            e->x = 60 + (i * 173) % 960;
            e->y = 80 + (i * 311) % 1760;
            Element& added = stage.addChild(std::move(e));
            if (i % 4 == 0) movers.push_back(&added);
        }

        for (int i = 0; i < 4; ++i) {
            auto box = std::make_unique<Element>();
            box->graphics().beginFill(
                Paint::radial({0, 0}, 200, {{0, Colour::hex(0xe0a96a)}, {1, Colour::hex(0x8c5a2c)}}));
            box->graphics().drawRoundRect(-150, -150, 300, 300, 30);
            box->graphics().endFill();
            box->x = i % 2 == 0 ? 340 : 740;
            box->y = i < 2 ? 1100 : 1500;
            box->rotation = -6 + i * 4;
            auto digit = std::make_unique<TextField>();
            digit->setFormat({"display", 150, Colour::hex(0x3b2412), TextAlign::Center, false});
            digit->setBox({-150, -100, 300, 200});
            digit->setText(std::to_string(i + 3));
            box->addChild(std::move(digit));
            stage.addChild(std::move(box));
        }

        for (int i = 0; i < 10; ++i) {
            auto t = std::make_unique<TextField>();
            t->setFormat({i % 2 ? "body" : "bold", 36, Colour::hex(0xf4f1e8), TextAlign::Center, false});
            t->setBox({0, 0, 900, 60});
            t->setText(i == 0 ? "€ 0,99  £ 1  $ 2  ₹ 79  ¥ 120  ₽ 89"
                              : "Score " + std::to_string(i * 1500));
            t->x = 90;
            t->y = 100 + i * 80;
            Element& added = stage.addChild(std::move(t));
            if (i < 2) movers.push_back(&added);
        }
    }

    void move() {
        ++frame;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->x += (i % 2 ? 1.37 : -1.37) * (frame % 120 < 60 ? 1 : -1);
    }
};

void BM_BuildAndComposite(benchmark::State& state) {
    BusyScene scene;
    for (auto _ : state) {
        scene.move();
        const Bitmap& frame = scene.compositor.composite(scene.renderer.build(scene.stage));
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.counters["quads"] = double(scene.renderer.build(scene.stage).quads.size());
}
BENCHMARK(BM_BuildAndComposite)->Unit(benchmark::kMillisecond);

void BM_BuildOnly(benchmark::State& state) {
    BusyScene scene;
    for (auto _ : state) {
        scene.move();
        benchmark::DoNotOptimize(scene.renderer.build(scene.stage).quads.data());
    }
}
BENCHMARK(BM_BuildOnly)->Unit(benchmark::kMillisecond);

// The first frame of a screen: every picture drawn from nothing.
void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        BusyScene scene;
        benchmark::DoNotOptimize(scene.compositor.composite(scene.renderer.build(scene.stage)).pixels.data());
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

// Four turned boxes spinning: composited through a transform every frame.
void BM_SpinningBoxes(benchmark::State& state) {
    BusyScene scene;
    std::vector<Element*> boxes;
    for (size_t i = 0; i < scene.stage.numChildren(); ++i)
        if (scene.stage.getChildAt(i)->numChildren() > 0) boxes.push_back(scene.stage.getChildAt(i));
    for (auto _ : state) {
        for (Element* b : boxes) b->rotation += 3;
        benchmark::DoNotOptimize(scene.compositor.composite(scene.renderer.build(scene.stage)).pixels.data());
    }
}
BENCHMARK(BM_SpinningBoxes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vimble
