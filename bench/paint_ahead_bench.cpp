// What painting ahead costs a frame: the start-up splash, painted in the spare time of the frames
// while the branding screen covers it, as the game does at start-up and under the finish popup.
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/PictureBatch.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"

namespace vimble {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kRatio = 1920.0 / 1136;

// A frame that draws nothing new and paints the frame's budget of the hidden splash on the game's
// paint threads; frames_per_picture is how many it takes to paint it whole. Wall time, as the
// bands are painted side by side.
void BM_PaintAheadFrame(benchmark::State& state) {
    const ArtLibrary art = ArtLibrary::load(gameFilesDir());
    const std::unique_ptr<Element> splash = art.build("BG_Splash_Screen_connect");
    const Matrix toDevice = Matrix::scale(kRatio, kRatio);
    PaintWorkers workers(PaintWorkers::defaultThreads());
    const auto notShown = [](const Bitmap&) { return false; };
    const auto notSeen = [](const Bitmap&, int, int) { return false; };
    PictureBatch batch;
    std::shared_ptr<Bitmap> picture;
    int frames = 0, pictures = 0;
    for (auto _ : state) {
        if (!picture || !batch.unfinished(*picture)) {
            state.PauseTiming();
            picture = bitmapWithoutPixels(kWidth, kHeight);
            batch.add(picture, splash->graphics(), toDevice);
            ++pictures;
            state.ResumeTiming();
        }
        batch.paint(workers, notShown, notSeen, PictureBatch::kAheadPixels);
        ++frames;
    }
    state.counters["frames_per_picture"] = double(frames) / pictures;
    state.counters["threads"] = workers.threads() + 1;
}
BENCHMARK(BM_PaintAheadFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vimble
