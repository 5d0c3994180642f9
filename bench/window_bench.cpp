// Cost of presenting a full-HD portrait frame in the window: textured quads versus one composited
// upload, on SDL's software renderer over a plain surface and on each renderer of a real window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backends/render/Renderer.hpp"
#include "backends/sdl/CompositePresenter.hpp"
#include "backends/sdl/GeometryPresenter.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/display/Stage.hpp"

namespace vimble {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Every class of the game's art, laid out in a grid over the stage, one in five turned (drawn
// through triangles) and the rest only moved (drawn as plain copies), as on a game screen.
struct ArtScene {
    Stage stage{kWidth, kHeight};
    Renderer renderer{gameFilesDir()};
    ArtLibrary art = ArtLibrary::load(gameFilesDir());
    const DrawList* list = nullptr;

    ArtScene() {
        stage.setTextEngine(&renderer.textEngine());
        auto background = std::make_unique<Element>();
        background->graphics().beginFill(
            Paint::linear({0, 0}, {0, kHeight}, {{0, Colour::hex(0x2b5f3a)}, {1, Colour::hex(0x0f2a18)}}));
        background->graphics().drawRect(0, 0, kWidth, kHeight);
        background->graphics().endFill();
        stage.addChild(std::move(background));
        int i = 0;
        for (int round = 0; round < 3; ++round)
            for (const std::string& name : art.classNames()) {
                std::unique_ptr<Element> e = art.build(name);
                e->x = 90 + (i * 211) % 900;
                e->y = 120 + (i * 379) % 1700;
                if (i % 5 == 0) e->rotation = 12;
                stage.addChild(std::move(e));
                ++i;
            }
        list = &renderer.build(stage);
    }
};

std::unique_ptr<Presenter> makePresenter(const std::string& kind, SDL_Renderer* renderer) {
    if (kind == "composite") return std::make_unique<CompositePresenter>(renderer);
    return std::make_unique<GeometryPresenter>(renderer, supportsPremultipliedBlend(renderer));
}

void presentFrames(benchmark::State& state, SDL_Renderer* renderer, const std::string& kind) {
    ArtScene scene;  // built before timing: this measures presenting, not rasterising art
    std::unique_ptr<Presenter> presenter = makePresenter(kind, renderer);
    // One piece moving a pixel to and fro, as in play: what changed is composited and uploaded.
    DrawList list = *scene.list;
    presenter->draw(list);  // first uploads
    int step = 1;
    for (auto _ : state) {
        if (!list.quads.empty()) list.quads.back().transform.tx += (step = -step);
        presenter->draw(list);
        SDL_RenderPresent(renderer);
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}

// SDL's software renderer drawing into memory: what the presenter itself costs, no display needed.
void BM_PresentToSurface(benchmark::State& state, const char* kind) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    presentFrames(state, renderer, kind);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A real window (run under Xvfb with a screen of at least 1080x1920), without vsync so the figure
// is the work and not the wait.
void BM_PresentToWindow(benchmark::State& state, const char* driver, const char* kind) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("Vimble bench", 0, 0, kWidth, kHeight, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != driver) {
        state.SkipWithError((std::string("no ") + driver + " renderer").c_str());
    } else {
        presentFrames(state, renderer, kind);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK_CAPTURE(BM_PresentToSurface, geometry, "geometry")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentToSurface, composite, "composite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentToWindow, software_geometry, "software", "geometry")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentToWindow, software_composite, "software", "composite")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentToWindow, opengl_geometry, "opengl", "geometry")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentToWindow, opengl_composite, "opengl", "composite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentToWindow, opengles2_geometry, "opengles2", "geometry")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresentToWindow, opengles2_composite, "opengles2", "composite")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vimble
