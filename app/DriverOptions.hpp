// The command line of the automation driver: what it accepts and how it is checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vimble {

// 2024-01-01 12:00:00 UTC: a fixed launch date, so two runs with the same commands agree.
constexpr std::int64_t kDefaultStartDateMs = 1704110400000;

struct DriverOptions {
    std::string platform = "WIN-desktop";
    int stageWidth = 640;
    int stageHeight = 1136;
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;  // none: a new empty folder under the temp dir
    std::int64_t startDateMs = kDefaultStartDateMs;
    std::optional<std::filesystem::path> settings;  // none: the settings file shipped with the game
    bool help = false;
    bool offline = false;   // every request fails at once: answers that never depend on the network
    bool drawAnew = false;  // every picture drawn anew each frame: the reference for the cached drawing
    std::optional<std::filesystem::path> frameTrace;  // draw every frame and write its timings here
    // The simulated store's purchases not consumed yet, kept from one run to the next.
    std::optional<std::filesystem::path> storeLedger;
};

struct ParsedOptions {
    DriverOptions options;
    std::string error;  // empty when the command line was good
};

// args excludes the program name.
ParsedOptions parseDriverOptions(const std::vector<std::string>& args);
std::string driverUsage();

}  // namespace vimble
