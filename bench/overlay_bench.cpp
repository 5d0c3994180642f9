// Cost of the simulated phone's own screens in the window: drawing a sheet when it changes, and
// laying the cached picture over the game's frame every other frame.
#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessBackend.hpp"
#include "backends/render/OverlayPainter.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/extensions/SimulatedDevice.hpp"

namespace vimble {
namespace {

// A full-HD phone with the interactive extensions and billing ready.
struct Phone {
    HeadlessBackend backend{config()};
    Runtime& runtime = backend.runtime();
    FontLibrary fonts{gameFilesDir() / "fonts"};
    CairoTextEngine engine{fonts};

    static RuntimeConfig config() {
        RuntimeConfig c;
        c.stageWidth = 1080;
        c.stageHeight = 1920;
        c.device.platform = "AND-device";
        c.extensions = extensionsFor(c.device.platform, SimulationMode::Interactive);
        return c;
    }
    Phone() {
        runtime.billing().init({{{"id_iap_hc_value5"}, {}, {}, {}}});
        backend.step();
    }
    const SystemOverlay& overlay() { return *runtime.extensions().overlay(); }
};

void BM_PaintSheet(benchmark::State& state) {
    Phone phone;
    switch (state.range(0)) {
        case 0:
            phone.runtime.advertising().init("key", AdUnit::RewardedVideo);
            phone.runtime.advertising().showRewardedVideo();
            break;
        case 1:
            phone.runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value5", "");
            break;
        default:
            phone.runtime.social().init("id");
            phone.runtime.social().showShareLinkDialog(
                {"MY NEW BEST SCORE: 45\nTry to beat me", "https://x.example"});
    }
    for (auto _ : state) {
        OverlayPainter painter(phone.fonts, phone.engine);  // a new painter draws afresh
        benchmark::DoNotOptimize(painter.paint(phone.overlay()).get());
    }
}
BENCHMARK(BM_PaintSheet)->ArgName("video_store_share")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A sheet at rest: its picture is reused and only laid over the game's list.
void BM_SheetAtRest(benchmark::State& state) {
    Phone phone;
    phone.runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value5", "");
    OverlayLayer layer(gameFilesDir() / "fonts");
    DrawList game{1080, 1920};
    game.quads.resize(120);
    for (auto _ : state) benchmark::DoNotOptimize(layer.over(game, &phone.overlay()).quads.data());
}
BENCHMARK(BM_SheetAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vimble
