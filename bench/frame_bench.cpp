// One frame of the headless runtime under a challenge-like load: 50 elements with vector content
// (some nested and tilted), 20 looping tweens, 6 pending delayed calls and a per-frame hit test.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.hpp"

namespace vimble {
namespace {

class ChallengeLikeScene {
public:
    static constexpr int kGroups = 10;
    static constexpr int kPartsPerGroup = 4;  // 10 groups + 40 parts = 50 elements
    static constexpr int kTweens = 20;
    static constexpr int kCalls = 6;

    ChallengeLikeScene() {
        Stage& stage = backend_.runtime().stage();
        for (int g = 0; g < kGroups; ++g) {
            auto group = std::make_unique<Element>();
            group->name = "BLOCK_" + std::to_string(g);
            group->x = 60.0 * g;
            group->y = 100 + 40.0 * g;
            group->rotation = g % 2 ? 7 : -5;
            Element& holder = stage.addChild(std::move(group));
            holder.graphics().beginFill(0x6B4226);
            holder.graphics().drawRoundRect(-60, -60, 120, 120, 18);
            holder.graphics().endFill();
            for (int p = 0; p < kPartsPerGroup; ++p) {
                auto part = std::make_unique<Element>();
                part->name = "part_" + std::to_string(p);
                part->x = 20.0 * p - 30;
                part->graphics().lineStyle(3, 0xFFFFFF);
                part->graphics().beginFill(0xFFE08A, 0.8);
                part->graphics().drawCircle(0, 0, 12);
                part->graphics().endFill();
                parts_.push_back(&holder.addChild(std::move(part)));
            }
            groups_.push_back(&holder);
        }
        for (int i = 0; i < kTweens; ++i) loopTween(*parts_[static_cast<size_t>(i)], i);
        for (int i = 0; i < kCalls; ++i) rescheduleCall(i);
        // The swipe's per-frame hit test over the four big boxes.
        stage.addEventListener(EventType::EnterFrame, "HIT_TEST_VIMBLE_TABLE", [this, &stage](Event&) {
            for (int n = 0; n < 4; ++n)
                if (groups_[static_cast<size_t>(n)]->hitTestPoint(stage.pointer(), true)) ++hits_;
        });
        backend_.runtime().stage().setPointer({130, 160});
    }

    void frame() { backend_.step(); }
    long hits() const { return hits_; }
    Motion& motion() { return backend_.runtime().motion(); }

private:
    void loopTween(Element& e, int i) {
        static constexpr Ease kEases[] = {Ease::QuartOut, Ease::CubicOut, Ease::BackOut, Ease::ElasticOut};
        const double target = e.y > 0 ? -20 : 20;
        backend_.runtime().motion().to(e, Ms{300 + 40 * (i % 5)},
                                       {{Prop::Y, target}, {Prop::Alpha, i % 2 ? 0.4 : 1}},
                                       {kEases[i % 4], Ms{0}, [this, &e, i] { loopTween(e, i); }});
    }
    void rescheduleCall(int i) {
        backend_.runtime().motion().delayedCall(Ms{1000 + 100 * i}, "clock_" + std::to_string(i),
                                                [this, i] { rescheduleCall(i); });
    }

    HeadlessBackend backend_{RuntimeConfig{}};
    std::vector<Element*> groups_;
    std::vector<Element*> parts_;
    long hits_ = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    ChallengeLikeScene scene;
    for (auto _ : state) scene.frame();
    benchmark::DoNotOptimize(scene.hits());
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The load must hold to the end: every tween looped, every call rescheduled.
    state.counters["tweens"] = static_cast<double>(scene.motion().tweenCount());
    state.counters["calls"] = static_cast<double>(scene.motion().callCount());
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
}  // namespace vimble
