// The first start's screens at full HD, headless: the branding screen's first frame (everything a
// phone shows first, drawn from nothing) and the first start's step (the stores made and written,
// the terms built). Wall time: the pictures are painted on several threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "backends/headless/HeadlessBackend.hpp"
#include "game/GAME_root.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"

namespace vimble {
namespace {

// A phone started for the first time, in an empty folder, before its first frame is drawn.
struct FirstStart {
    std::filesystem::path dir;
    std::unique_ptr<HeadlessBackend> backend;
    GAME_root* root = nullptr;

    FirstStart() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vimble-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        RuntimeConfig config;
        config.stageWidth = 1080;
        config.stageHeight = 1920;
        config.dataDir = dir;
        config.device.platform = "AND";
        config.offline = true;
        config.settings = loadSettings(defaultSettingsPath());
        config.art = std::make_shared<const ArtLibrary>(ArtLibrary::load(gameFilesDir()));
        backend = std::make_unique<HeadlessBackend>(config);
        root = &backend->runtime().stage().addChild(std::make_unique<GAME_root>(backend->runtime()));
        root->APP_START();
    }
    ~FirstStart() {
        backend.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_BrandingFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto start = std::make_unique<FirstStart>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(start->backend->drawFrame().pixels.data());
        state.PauseTiming();
        state.counters["pictures"] = start->backend->renderer().rasterisedLastBuild();
        start.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BrandingFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
}  // namespace vimble
