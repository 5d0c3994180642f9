// Starting the driver from its command line, and its lines.
#include "app/DriverSession.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/DriverOptions.hpp"
#include "runtime/device/Capabilities.hpp"

namespace vimble {

namespace {

constexpr int kBadStart = 2;
constexpr int kFailed = 1;  // as the window: the game failed, or another one runs on the folder

DriverSession::Start failStart(int code, const std::string& message) {
    return {.exitCode = code, .err = "vimble-drive: " + message + "\n"};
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
    std::string text = driverUsage() + "Commands:";
    std::size_t lineStart = text.rfind('\n') + 1;
    for (const std::string& name : Driver::commandNames()) {
        if (text.size() - lineStart + 1 + name.size() > 100) {
            text += "\n ";
            lineStart = text.size() - 1;
        }
        text += " " + name;
    }
    return text + "\n";
}

}  // namespace

DriverSession::Start DriverSession::start(const std::vector<std::string>& args,
                                          TraceClock::time_point started, FrameWriter writeFrame) {
    ParsedOptions parsed = parseDriverOptions(args);
    if (!parsed.error.empty()) return failStart(kBadStart, parsed.error + "\n" + driverUsage());
    const DriverOptions& o = parsed.options;
    if (o.help) return {.out = helpText()};

    RuntimeConfig config;
    config.stageWidth = o.stageWidth;
    config.stageHeight = o.stageHeight;
    config.framedOnScreen = true;  // --stage is the screen's size, as a window of that size
    config.seed = o.seed;
    config.offline = o.offline;
    config.startDateMs = o.startDateMs;
    config.extensions.storeLedger = o.storeLedger;
    config.device.platform = o.platform;
    config.device.capabilities =
        capabilitySummary({{"os", "Linux"},
                           {"runtime", "headless"},
                           {"screen", std::to_string(o.stageWidth) + "x" + std::to_string(o.stageHeight)}});
    try {
        config.settings = loadSettings(o.settings.value_or(defaultSettingsPath()));
    } catch (const SettingsError& e) {
        return failStart(kBadStart, e.what());
    }
    try {
        if (o.dataDir) {
            std::filesystem::create_directories(*o.dataDir);
            config.dataDir = *o.dataDir;
        } else {
            config.dataDir = makeTempDataDir();
        }
    } catch (const std::exception& e) {
        return failStart(kBadStart, std::string("data folder: ") + e.what());
    }
    // The window's lock: two games on one folder would each load the player and one's saves
    // would undo the other's.
    std::optional<FolderLock> lock;
    try {
        lock = FolderLock::acquire(config.dataDir);
    } catch (const FolderLockError& e) {
        return failStart(kFailed, e.what());
    }
    if (!lock)
        return failStart(kFailed,
                         "the game is already running on the save folder " + config.dataDir.string());

    Start out;
    try {
        out.session =
            std::make_unique<DriverSession>(std::move(*lock), std::move(config), std::move(writeFrame));
    } catch (const std::exception& e) {
        return failStart(kFailed, std::string("the game cannot start: ") + e.what());
    }
    if (!o.dataDir) out.session->madeDataDir_ = out.session->driver().backend().runtime().dataDir();
    HeadlessBackend& backend = out.session->driver().backend();
    backend.renderer().drawEverythingAnew(o.drawAnew);
    if (o.frameTrace) {
        std::optional<FrameTrace>& trace = out.session->trace_;
        try {
            trace.emplace(*o.frameTrace, started);
        } catch (const std::exception& e) {
            return failStart(kBadStart, e.what());
        }
        trace->header(o.stageWidth, o.stageHeight);
        backend.traceFrames([&trace](const FrameTiming& t) { trace->write(t); });
        // After the first frame, so the time to it is the game's alone.
        trace->floor(compositingFloorMs(o.stageWidth, o.stageHeight));
    }
    return out;
}

std::optional<std::string> DriverSession::handleLine(const std::string& line) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) return std::nullopt;
    return driver_.handleLine(line);
}

}  // namespace vimble
