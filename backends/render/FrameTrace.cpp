// The frame trace file and the compositing floor it is read against.
#include "backends/render/FrameTrace.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "backends/render/ArtCache.hpp"
#include "backends/render/Compositor.hpp"

namespace vimble {

double msBetween(TraceClock::time_point from, TraceClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void FrameTiming::splitBuild(double buildWithRasterMs, const RasterStats& raster) {
    rasteriseMs = raster.ms;
    buildMs = std::max(0.0, buildWithRasterMs - raster.ms);
    rasterised = raster.names;
}

FrameTrace::FrameTrace(const std::filesystem::path& file, TraceClock::time_point start)
    : out_(file, std::ios::trunc), start_(start) {
    if (!out_) throw std::runtime_error("cannot write the frame trace " + file.string());
}

void FrameTrace::header(int width, int height) {
    out_ << nlohmann::json{{"stage", {{"width", width}, {"height", height}}}}.dump() << '\n';
}

void FrameTrace::floor(double floorMs) {
    out_ << nlohmann::json{{"floor_ms", floorMs}}.dump() << '\n';
}

void FrameTrace::presenter(std::string_view name, std::string_view why) {
    out_ << nlohmann::json{{"presenter", name}, {"why", why}}.dump() << '\n';
}

namespace {

// The process's resident memory now, in MB (0 where the system does not tell), to find the frame
// that sets the peak.
double residentMb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long size = 0, resident = 0;
    int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

}  // namespace

void FrameTrace::write(const FrameTiming& t) {
    auto round3 = [](double ms) { return static_cast<double>(static_cast<std::int64_t>(ms * 1000)) / 1000; };
    nlohmann::json line = {
        {"frame", t.frame},
        {"at", t.at},
        {"since_start_ms", round3(msBetween(start_, TraceClock::now()))},
        {"total_ms", round3(t.totalMs())},
        {"step_ms", round3(t.stepMs)},
        {"build_ms", round3(t.buildMs)},
        {"rasterise_ms", round3(t.rasteriseMs)},
        {"composite_ms", round3(t.compositeMs)},
        {"present_ms", round3(t.presentMs)},
        {"rasterised", t.rasterised},
        {"composited_share", round3(t.compositedShare)},
        {"resident_mb", std::round(residentMb() * 10) / 10},
    };
    // Broken UTF-8 in an element name must not stop the trace.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

double compositingFloorMs(int width, int height) {
    constexpr int kRuns = 15;
    auto backdrop = makeBitmap(width, height);
    std::fill(backdrop->pixels.begin(), backdrop->pixels.end(), std::uint8_t{0xFF});
    backdrop->opaquePart = {0, 0, double(width), double(height)};
    DrawList list;
    list.width = width;
    list.height = height;
    list.quads.push_back({backdrop, Matrix{}, 1, std::nullopt});
    Compositor compositor;
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = TraceClock::now();
        compositor.composite(list, Compositor::Redraw::Whole);
        runs.push_back(msBetween(t0, TraceClock::now()));
    }
    std::nth_element(runs.begin(), runs.begin() + kRuns / 2, runs.end());
    return runs[kRuns / 2];
}

}  // namespace vimble
