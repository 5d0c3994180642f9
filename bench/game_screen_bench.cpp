// Frame cost of the game's busiest screens, headless: a question with its timer draining
// and fireflies about, and the out-of-stars popup over it. A frame is the runtime's step plus drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "backends/headless/HeadlessBackend.hpp"
#include "backends/render/FrameTrace.hpp"
#include "backends/render/ScreenFramer.hpp"
#include "challenge/QuestionTimer.hpp"
#include "challenge/WoodBoxes.hpp"
#include "game/GAME_root.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"

namespace vimble {
namespace {

// A returning player (terms done), booted to the main menu, then into a challenge.
struct ChallengeScreen {
    std::filesystem::path dir;
    std::unique_ptr<HeadlessBackend> backend;
    GAME_root* root = nullptr;

    // startChallenge false: the main menu, drawn once, with the challenge not started yet.
    explicit ChallengeScreen(int width = 1080, int height = 1920, bool startChallenge = true) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vimble-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        {
            auto stores = StoreDatabase::open(dir);
            stores->store("TutoStep").setInt("Tutostep_number", 3);
            stores->store("TutoStep").flush();
            PrivateFiles(dir).writeText("Preferences/version.txt", "1.1.4");
        }
        RuntimeConfig config;
        config.stageWidth = width;
        config.stageHeight = height;
        // As a window of that size: a landscape one frames the game in its centred column.
        config.framedOnScreen = true;
        config.dataDir = dir;
        config.settings = loadSettings(defaultSettingsPath());
        config.art = std::make_shared<const ArtLibrary>(ArtLibrary::load(gameFilesDir()));
        backend = std::make_unique<HeadlessBackend>(config);
        root = &backend->runtime().stage().addChild(std::make_unique<GAME_root>(backend->runtime()));
        root->APP_START();
        backend->runtime().settle();
        backend->advance(Ms{2000});
        if (!startChallenge) {
            backend->drawFrame();
            return;
        }
        root->ACTIONPHASE_GAME_LAUNCHER();
        backend->runtime().settle();
        backend->advance(Ms{3000});
    }
    ~ChallengeScreen() {
        backend.reset();
        std::filesystem::remove_all(dir);
    }
    void frame() {
        backend->step();
        benchmark::DoNotOptimize(backend->drawFrame().pixels.data());
    }
};

// Each scene's frame beside this machine's floor (one opaque full-stage picture composited),
// measured in the same run, at the phone's design size and at full HD, upright and framed on a
// landscape screen.
void reportFloor(benchmark::State& state, const ChallengeScreen& screen) {
    state.counters["redrawn"] = screen.backend->renderer().rasterisedLastBuild();
    state.counters["floor_ms"] =
        compositingFloorMs(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_MainMenuScreenFrame(benchmark::State& state) {
    ChallengeScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    screen.frame();
    for (auto _ : state) screen.frame();
    reportFloor(state, screen);
}
BENCHMARK(BM_MainMenuScreenFrame)
    ->Args({360, 780})
    ->Args({1080, 1920})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

void BM_QuestionScreenFrame(benchmark::State& state) {
    ChallengeScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    screen.frame();
    for (auto _ : state) screen.frame();
    reportFloor(state, screen);
}
BENCHMARK(BM_QuestionScreenFrame)
    ->Args({360, 780})
    ->Args({1080, 1920})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

// A finger swiping from box to box through the cross, a move each frame, for as long as a swipe
// lasts: the trail grows, boxes light up under the finger, the timer drains.
void BM_SwipeFrame(benchmark::State& state) {
    ChallengeScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Stage& stage = screen.backend->runtime().stage();
    std::vector<Point> centres;
    for (int n = 0; n < 4; ++n)
        if (Element* box = screen.root->findByPath(CLASS_big_woodbox_table::instanceName(n))) {
            Rect b = box->getBounds(&stage);
            centres.push_back({b.x + b.width / 2, b.y + b.height / 2});
        }
    if (centres.empty()) {
        state.SkipWithError("no boxes on the table");
        return;
    }
    screen.backend->runtime().pointerNow(PointerAction::Press, centres[0]);
    screen.frame();
    int move = 0;
    for (auto _ : state) {
        // Fifteen moves from one box to the next, round the cross.
        const Point from = centres[(move / 15) % centres.size()],
                    to = centres[(move / 15 + 1) % centres.size()];
        const double t = (move % 15 + 1) / 15.0;
        screen.backend->runtime().pointerNow(PointerAction::Move,
                                             {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        ++move;
        screen.frame();
    }
    reportFloor(state, screen);
}
BENCHMARK(BM_SwipeFrame)
    ->Args({360, 780})
    ->Args({1080, 1920})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// The two sides of a landscape screen painted: the plank wall at the column's scale, dimmed, once
// for each size of the screen (a frame in between only places the two pictures).
void BM_FramedSidesPainted(benchmark::State& state) {
    Stage stage(1, 1);
    stage.setSideArt(ArtLibrary::load(gameFilesDir()).build("Bg_BOARD_n_DECK_style_1"));
    stage.fitToScreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const DrawList empty{stage.stageWidth(), stage.stageHeight()};
    for (auto _ : state) {
        ScreenFramer framer;
        benchmark::DoNotOptimize(framer.frame(empty, stage).quads.data());
    }
}
BENCHMARK(BM_FramedSidesPainted)
    ->Args({1366, 768})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

// The good answer's burst leaving, as the next swipe starts: its circle shrinks and fades for
// 200 ms. One iteration is those 12 frames, from the burst at rest.
void BM_AnswerBurstLeaving(benchmark::State& state) {
    constexpr int kFrames = 12;
    ChallengeScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        // Full time again, so the question never times out under the bursts.
        if (auto* timer = screen.root->find<CHRONO_timer>()) timer->RESET_INIT_CHRONO_TIMER();
        screen.root->challenge().CONSTRUCT_GOOD_ANSWER_ANIM();
        for (int n = 0; n < 60; ++n) screen.frame();  // 1 s: grown, drawn sharp at rest, about to leave
        state.ResumeTiming();
        for (int n = 0; n < kFrames; ++n) screen.frame();
    }
    state.counters["frames"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
    reportFloor(state, screen);
}
BENCHMARK(BM_AnswerBurstLeaving)->Args({1080, 1920})->Unit(benchmark::kMillisecond)->Iterations(20);

// The frame a new question's boxes come in, 0.2 s after the last ones went, their copies painted
// ahead in between: it draws their values. Timed by the wall clock, as the paint threads draw too;
// `redrawn` counts that frame's pictures.
void BM_NewQuestionFrame(benchmark::State& state) {
    ChallengeScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int redrawn = 0;
    for (auto _ : state) {
        if (auto* timer = screen.root->find<CHRONO_timer>()) timer->RESET_INIT_CHRONO_TIMER();
        screen.root->challenge().CHALLENGE_LAUNCHER();
        for (int n = 0; n < 30; ++n) {
            const bool boxesComing = !screen.root->find<CLASS_big_woodbox_table>(0);
            const auto started = TraceClock::now();
            screen.frame();
            if (boxesComing && screen.root->find<CLASS_big_woodbox_table>(0)) {
                state.SetIterationTime(msBetween(started, TraceClock::now()) / 1000);
                redrawn = screen.backend->renderer().rasterisedLastBuild();
                break;
            }
        }
    }
    state.counters["redrawn"] = redrawn;
}
BENCHMARK(BM_NewQuestionFrame)
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The frame a star is lost in, the burst over the question: painted while the question was posed,
// it draws none of its pictures.
void BM_StarLostFrame(benchmark::State& state) {
    ChallengeScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        if (auto* timer = screen.root->find<CHRONO_timer>()) timer->RESET_INIT_CHRONO_TIMER();
        screen.root->GLB_STAR_CHANCE = 3;
        for (int n = 0; n < 150; ++n) screen.frame();  // the last burst gone, its copy painted again
        screen.root->challenge().loseStarChance(false);
        state.ResumeTiming();
        screen.frame();
    }
    reportFloor(state, screen);
}
BENCHMARK(BM_StarLostFrame)->Args({1080, 1920})->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OutOfStarsScreenFrame(benchmark::State& state) {
    ChallengeScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    screen.root->GLB_STAR_CHANCE = 0;
    screen.root->OUT_Of_STAR();
    screen.backend->runtime().settle();
    screen.backend->advance(Ms{1500});
    screen.frame();
    for (auto _ : state) screen.frame();
    reportFloor(state, screen);
}
BENCHMARK(BM_OutOfStarsScreenFrame)->Args({360, 780})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_CompositingFloor(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto backdrop = makeBitmap(width, height);
    backdrop->opaquePart = {0, 0, double(width), double(height)};
    DrawList list{width, height, Colour::hex(0x000000), {{backdrop, Matrix{}, 1, std::nullopt}}};
    Compositor compositor;
    for (auto _ : state)
        benchmark::DoNotOptimize(compositor.composite(list, Compositor::Redraw::Whole).pixels.data());
}
BENCHMARK(BM_CompositingFloor)->Args({360, 780})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The frame a screen is first drawn in: every picture of the challenge drawn from nothing, at full
// HD and at the window's default size.
void BM_FirstDrawOfTheChallengeScreen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ChallengeScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        state.ResumeTiming();
        screen.frame();
    }
}
// The frame PLAY is pressed in, from a main menu already on screen: the challenge's pictures are
// drawn for the first time while the countdown panel starts to rise.
void BM_ChallengeStartFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ChallengeScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
        screen.root->ACTIONPHASE_GAME_LAUNCHER();
        screen.backend->runtime().settle();
        state.ResumeTiming();
        screen.frame();
    }
}
BENCHMARK(BM_ChallengeStartFrame)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_FirstDrawOfTheChallengeScreen)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace vimble
