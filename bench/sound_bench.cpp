// Memory and time of the window's sound: a song streamed from its file against the same song decoded
// whole, and decoding the effects at start. VIMBLE_BENCH_SONG names a longer song to try.
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backends/sdl/MixerSound.hpp"
#include "runtime/core/GameFiles.hpp"

namespace vimble {
namespace {

namespace fs = std::filesystem;

double residentMib() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

fs::path longSong() {
    const char* chosen = std::getenv("VIMBLE_BENCH_SONG");
    return chosen ? fs::path(chosen) : fs::path(VIMBLE_SOURCE_DIR) / "tests/window/fixtures/silence-40s.ogg";
}

// The shipped sounds with the long song in the main menu's place.
struct SoundsWithLongSong {
    fs::path dir = fs::temp_directory_path() / ("vimble-bench-sounds-" + std::to_string(::getpid()));
    SoundsWithLongSong() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::remove_all(dir);
        fs::copy(gameFilesDir() / "sounds", dir);
        fs::copy_file(longSong(), dir / "Song_main_menu.ogg", fs::copy_options::overwrite_existing);
    }
    ~SoundsWithLongSong() { fs::remove_all(dir); }
};

void BM_SongStreamed(benchmark::State& state) {
    SoundsWithLongSong sounds;
    double grew = 0;
    for (auto _ : state) {
        MixerSound sound(sounds.dir);
        const double before = residentMib();
        benchmark::DoNotOptimize(sound.playMusic("Song_main_menu", [] {}));
        grew = residentMib() - before;
    }
    state.counters["rss_growth_mib"] = grew;
}
BENCHMARK(BM_SongStreamed)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the window did before it streamed: the whole song decoded into one chunk.
void BM_SongDecodedWhole(benchmark::State& state) {
    SoundsWithLongSong sounds;
    MixerSound sound(sounds.dir);  // opens the device, so the mixer can decode
    double grew = 0;
    for (auto _ : state) {
        const double before = residentMib();
        Mix_Chunk* chunk = Mix_LoadWAV((sounds.dir / "Song_main_menu.ogg").c_str());
        grew = residentMib() - before;
        Mix_FreeChunk(chunk);
    }
    state.counters["rss_growth_mib"] = grew;
}
BENCHMARK(BM_SongDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

// The effects decoded on their own thread at start, as the window does after its first frame.
void BM_EffectsDecoded(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        MixerSound sound(gameFilesDir() / "sounds");
        sound.startDecoding();
        benchmark::DoNotOptimize(sound.playEffect("Sound_click_standard"));  // waits for the bank
    }
}
BENCHMARK(BM_EffectsDecoded)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vimble
