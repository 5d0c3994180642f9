// A phone's first frame at full HD, headless: the branding screen over the splash, drawn from
// nothing. Wall time: the pictures are painted on several threads.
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

// A phone started for the first time in the empty folder, before its first frame is drawn (nothing
// is written into the folder before the boot timer's first tick).
std::unique_ptr<HeadlessBackend> firstStart(const std::filesystem::path& emptyFolder) {
    RuntimeConfig config;
    config.stageWidth = 1080;
    config.stageHeight = 1920;
    config.dataDir = emptyFolder;
    config.device.platform = "AND";
    config.offline = true;
    config.settings = loadSettings(defaultSettingsPath());
    config.art = std::make_shared<const ArtLibrary>(ArtLibrary::load(gameFilesDir()));
    auto backend = std::make_unique<HeadlessBackend>(config);
    backend->runtime().stage().addChild(std::make_unique<GAME_root>(backend->runtime())).APP_START();
    return backend;
}

void BM_BrandingFirstFrame(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vimble-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path folder = pattern;
    for (auto _ : state) {
        state.PauseTiming();
        auto backend = firstStart(folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(backend->drawFrame().pixels.data());
        state.PauseTiming();
        state.counters["pictures"] = backend->renderer().rasterisedLastBuild();
        backend.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BrandingFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
}  // namespace vimble
