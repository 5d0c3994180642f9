// The desktop game: the SDL window wired to the runtime, the renderer and GAME_root.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameOptions.hpp"
#include "app/WindowControl.hpp"
#include "backends/render/Compositor.hpp"
#include "backends/render/FrameTrace.hpp"
#include "backends/render/Renderer.hpp"
#include "backends/sdl/GlProbe.hpp"
#include "backends/sdl/RaiseRequests.hpp"
#include "backends/sdl/SaveFolder.hpp"
#include "backends/sdl/SdlBackend.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/extensions/SimulatedStore.hpp"
#include "runtime/storage/FolderLock.hpp"
#include "game/GAME_root.hpp"

namespace {

using namespace vimble;

// Exit codes: 1 the game failed or is already running, 2 it cannot start here as asked.
constexpr int kFailed = 1;
constexpr int kCannotStart = 2;

int say(int code, const std::string& message) {
    std::fprintf(stderr, "vimble: %s\n", message.c_str());
    return code;
}

int runGame(const GameOptions& options, TraceClock::time_point started) {
    const std::filesystem::path& files = gameFilesDir();
    // Read before anything opens: a bad settings file stops the start with one line naming it.
    Settings settings = loadSettings(options.settings.empty() ? defaultSettingsPath() : options.settings);
    const std::filesystem::path dataDir = privateStorageFolder();
    std::optional<FolderLock> lock = FolderLock::acquire(dataDir);
    if (!lock) {
        askRunningGameToRaise(dataDir);
        return say(kFailed, "the game is already running on the save folder " + dataDir.string());
    }
    // Opened before the window, so a trace that cannot be written stops the start at once.
    std::optional<FrameTrace> trace;
    if (!options.frameTrace.empty()) {
        try {
            trace.emplace(options.frameTrace, started);
        } catch (const std::runtime_error& e) {
            return say(kCannotStart, e.what());
        }
    }

    WindowOptions windowOptions{.width = options.width,
                                .height = options.height,
                                .soundDir = files / "sounds",
                                .prefsFile = desktopPrefsFile(dataDir),
                                .glCacheFile = dataDir / "gl-renderer",
                                .fontsDir = files / "fonts",
                                .presenter = options.presenter,
                                .logInput = options.logInput,
                                .timeDraw = options.timeDraw};
    SdlBackend backend(windowOptions);
    std::string raiseProblem;
    std::unique_ptr<RaiseInbox> inbox = RaiseInbox::open(dataDir, raiseProblem);
    if (!inbox) say(0, "a second start cannot bring this window to the front: " + raiseProblem);
    std::optional<RaiseListener> raiseRequests;
    if (inbox) raiseRequests.emplace(std::move(inbox), backend.raiser());
    // The art is read while the fonts load. Not before the window opens: SDL may start a D-Bus
    // session there by forking, and a fork while another thread holds a lock can hang the child.
    std::future<ArtLibrary> art =
        std::async(std::launch::async, [&files] { return ArtLibrary::load(files); });
    Renderer renderer(files);

    RuntimeConfig config = backend.runtimeConfig();
    if (trace) {
        trace->header(config.stageWidth, config.stageHeight);
        backend.traceFrames(renderer,
                            [&trace, w = config.stageWidth, h = config.stageHeight](const FrameTiming& t) {
                                trace->write(t);
                                // After the first frame, so the time to it is the game's alone.
                                if (t.frame == 0) trace->floor(compositingFloorMs(w, h));
                            });
    }
    config.dataDir = dataDir;
    config.settings = std::move(settings);
    config.art = std::make_shared<const ArtLibrary>(art.get());
    if (!options.platform.empty()) config.device.platform = options.platform;
    config.extensions =
        extensionsFor(config.device.platform, SimulationMode::Interactive, options.storeCurrency);
    Runtime runtime(std::move(config), backend.platform());
    runtime.stage().setTextEngine(&renderer.textEngine());
    backend.platform().setClock(runtime.clock());

    auto root = std::make_unique<GAME_root>(runtime);
    GAME_root& game = *root;
    runtime.stage().addChild(std::move(root));

    const SdlBackend::FrameBuilder build = [&](Stage& stage) -> const DrawList& {
        return renderer.build(stage);
    };
    // The game starts, and its first frame's pictures are drawn, while the window's renderer is made.
    backend.openRenderer(runtime, build, [&] {
        game.APP_START();
        runtime.settle();
    });
    if (trace) trace->presenter(backend.presenterName(), backend.presenterChoice().why);
    if (options.control) {
        WindowDriverBackend commands(backend, runtime, build);
        Driver driver(commands, game);
        ControlChannel channel(backend, driver);
        backend.run(runtime, build, options.frames, [&] { channel.serve(); });
    } else {
        backend.run(runtime, build, options.frames);
    }

    if (!options.screenshot.empty()) {
        Compositor compositor;
        std::string error =
            writePng(compositor.composite(backend.frameList(runtime, build)), options.screenshot);
        if (!error.empty()) return say(kFailed, error);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = TraceClock::now();
    if (argc == 2 && argv[1] == kGlProbeOption) return printGlRenderer();
    ParsedGameOptions parsed = parseGameOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return say(kCannotStart, parsed.error + " (vimble --help lists the options)");
    if (parsed.options.help) {
        std::fputs(gameUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("vimble %s\n", VIMBLE_VERSION);
        return 0;
    }
    try {
        return runGame(parsed.options, started);
    } catch (const NoDisplayError& e) {
        return say(kCannotStart, e.what());
    } catch (const SettingsError& e) {
        return say(kCannotStart, e.what());
    } catch (const SaveFolderError& e) {
        return say(kCannotStart, e.what());
    } catch (const std::exception& e) {
        return say(kFailed, e.what());
    }
}
