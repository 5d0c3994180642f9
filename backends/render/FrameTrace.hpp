// What each drawn frame cost, stage by stage, written one JSON line a frame so a hitch can be found.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace vimble {

using TraceClock = std::chrono::steady_clock;
struct RasterStats;

// Milliseconds from one wall-clock reading to another.
double msBetween(TraceClock::time_point from, TraceClock::time_point to);

struct FrameTiming {
    std::int64_t frame = 0;
    std::int64_t at = 0;                  // the game's clock, ms
    double stepMs = 0;                    // the runtime's frame: input, tweens, timers, the game
    double buildMs = 0;                   // flattening the tree into the draw list, rasterising left out
    double rasteriseMs = 0;               // drawing pictures anew with Cairo
    double compositeMs = 0;               // blending the list into the frame (or handing it to the window)
    double presentMs = 0;                 // showing the frame (the window only)
    std::vector<std::string> rasterised;  // the elements whose pictures were drawn anew
    double compositedShare = 1;           // how much of the stage was composited (0: nothing changed)
    double totalMs() const { return stepMs + buildMs + rasteriseMs + compositeMs + presentMs; }
    // Splits the time the renderer's build took, rasterising included, by what it rasterised.
    void splitBuild(double buildWithRasterMs, const RasterStats& raster);
};

class FrameTrace {
public:
    // Truncates the file; `start` is when the process started, for the time to the first frame.
    // Throws std::runtime_error naming the file when it cannot be written.
    FrameTrace(const std::filesystem::path& file, TraceClock::time_point start);
    // Lines of their own, without "frame": the stage size first, this machine's floor (see
    // compositingFloorMs) once it is measured.
    void header(int width, int height);
    void floor(double floorMs);
    // Which way the window shows the frames, and why.
    void presenter(std::string_view name, std::string_view why);
    void write(const FrameTiming& t);

private:
    std::ofstream out_;
    TraceClock::time_point start_;
};

// The least a frame can cost here: compositing one opaque full-stage picture, the median of a few.
double compositingFloorMs(int width, int height);

}  // namespace vimble
