// vimble-drive: the game on the headless backend, driven by JSON lines on standard input.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/Driver.hpp"
#include "app/DriverOptions.hpp"
#include "backends/render/FrameTrace.hpp"
#include "runtime/device/Capabilities.hpp"
#include "runtime/storage/FolderLock.hpp"

namespace {

constexpr int kBadStart = 2;
constexpr int kFailed = 1;  // as the window: the game failed, or another one runs on the folder

int failStart(const std::string& message) {
    std::cerr << "vimble-drive: " << message << "\n";
    return kBadStart;
}

// A new empty private storage folder, so each run starts as a first launch.
std::filesystem::path makeTempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vimble-drive-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a data folder under " + pattern);
    return buffer.data();
}

// The usage, then every command the driver answers, wrapped to the usage's width.
std::string helpText() {
    std::string text = vimble::driverUsage() + "Commands:";
    std::size_t lineStart = text.rfind('\n') + 1;
    for (const std::string& name : vimble::Driver::commandNames()) {
        if (text.size() - lineStart + 1 + name.size() > 100) {
            text += "\n ";
            lineStart = text.size() - 1;
        }
        text += " " + name;
    }
    return text + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = vimble::TraceClock::now();
    vimble::ParsedOptions parsed =
        vimble::parseDriverOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return failStart(parsed.error + "\n" + vimble::driverUsage());
    const vimble::DriverOptions& o = parsed.options;
    if (o.help) {
        std::cout << helpText();
        return 0;
    }

    vimble::RuntimeConfig config;
    config.stageWidth = o.stageWidth;
    config.stageHeight = o.stageHeight;
    config.framedOnScreen = true;  // --stage is the screen's size, as a window of that size
    config.seed = o.seed;
    config.offline = o.offline;
    config.startDateMs = o.startDateMs;
    config.extensions.storeLedger = o.storeLedger;
    config.device.platform = o.platform;
    config.device.capabilities = vimble::capabilitySummary(
        {{"os", "Linux"},
         {"runtime", "headless"},
         {"screen", std::to_string(o.stageWidth) + "x" + std::to_string(o.stageHeight)}});
    try {
        config.settings = vimble::loadSettings(o.settings.value_or(vimble::defaultSettingsPath()));
    } catch (const vimble::SettingsError& e) {
        return failStart(e.what());
    }
    try {
        if (o.dataDir) {
            std::filesystem::create_directories(*o.dataDir);
            config.dataDir = *o.dataDir;
        } else {
            config.dataDir = makeTempDataDir();
        }
    } catch (const std::exception& e) {
        return failStart(std::string("data folder: ") + e.what());
    }
    // The window's lock: two games on one folder would each load the player and one's saves
    // would undo the other's.
    std::optional<vimble::FolderLock> lock;
    try {
        lock = vimble::FolderLock::acquire(config.dataDir);
    } catch (const vimble::FolderLockError& e) {
        std::cerr << "vimble-drive: " << e.what() << "\n";
        return kFailed;
    }
    if (!lock) {
        std::cerr << "vimble-drive: the game is already running on the save folder "
                  << config.dataDir.string() << "\n";
        return kFailed;
    }

    std::optional<vimble::Driver> driver;
    try {
        driver.emplace(std::move(config));
    } catch (const std::exception& e) {
        std::cerr << "vimble-drive: the game cannot start: " << e.what() << "\n";
        return kFailed;
    }

    driver->backend().renderer().drawEverythingAnew(o.drawAnew);
    std::optional<vimble::FrameTrace> trace;
    if (o.frameTrace) {
        try {
            trace.emplace(*o.frameTrace, started);
        } catch (const std::exception& e) {
            return failStart(e.what());
        }
        trace->header(o.stageWidth, o.stageHeight);
        driver->backend().traceFrames([&](const vimble::FrameTiming& t) { trace->write(t); });
        // After the first frame, so the time to it is the game's alone.
        trace->floor(vimble::compositingFloorMs(o.stageWidth, o.stageHeight));
    }

    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << driver->handleLine(line) << '\n' << std::flush;
        // As a killed app ends: no deactivation, nothing saved beyond what the game saved itself.
        if (driver->quitRequested()) {
            trace.reset();  // the trace is the driver's own, written whole
            std::_Exit(0);
        }
    }
    return 0;
}
