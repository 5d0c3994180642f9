// The browser's game: the SDL window in the page's canvas, wired to the runtime, the renderer and
// GAME_root as on the desktop, its loop run one round per animation frame of the page.
#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/ElementJson.hpp"
#include "app/GameOptions.hpp"
#include "backends/render/Renderer.hpp"
#include "backends/sdl/SaveFolder.hpp"
#include "backends/sdl/SdlBackend.hpp"
#include "game/GAME_root.hpp"
#include "game/GameRecord.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/extensions/SimulatedStore.hpp"

namespace {

using namespace vimble;

// clang-format off
// The page hears of the game (to forward its own events to it) or of why it cannot start.
EM_JS(void, vimblePageStarted, (void* game), { Module.vimblePage.started(game); });
EM_JS(void, vimblePageFailed, (const char* why), { Module.vimblePage.failed(UTF8ToString(why)); });
EM_JS(void, vimblePageShown, (), { Module.vimblePage.shown(); });
// The canvas's size in CSS pixels; the window opens at it, at the screen's pixel ratio.
EM_JS(int, vimbleCanvasWidth, (), { return Module.canvas.clientWidth || window.innerWidth; });
EM_JS(int, vimbleCanvasHeight, (), { return Module.canvas.clientHeight || window.innerHeight; });
// The address of the site the page came from.
EM_JS(char*, vimblePageSite, (), { return allocateUTF8(location.origin + "/"); });
// clang-format on

WindowOptions pageWindow(const GameOptions& options, const std::filesystem::path& files,
                         const std::filesystem::path& dataDir) {
    return {.width = vimbleCanvasWidth(),
            .height = vimbleCanvasHeight(),
            .soundDir = files / "sounds",
            .prefsFile = desktopPrefsFile(dataDir),
            .fontsDir = files / "fonts",
            .presenter = options.presenter,
            .logInput = options.logInput,
            .timeDraw = options.timeDraw,
            // A browser enters full screen only when the player asks, never at the page's start.
            .mayOpenFullScreen = false};
}

// Everything the game is made of, for as long as the page lives: the page's animation frames and
// its own events (the tab hidden, the page left) call into it.
class PageGame {
public:
    PageGame(const GameOptions& options, Settings settings)
        : dataDir_(privateStorageFolder()),
          backend_(pageWindow(options, gameFilesDir(), dataDir_)),
          art_(std::async(std::launch::async, [] { return ArtLibrary::load(gameFilesDir()); })),
          renderer_(gameFilesDir()),
          runtime_(config(options, std::move(settings)), backend_.platform()),
          build_([this](Stage& stage) -> const DrawList& { return renderer_.build(stage); }) {
        runtime_.stage().setTextEngine(&renderer_.textEngine());
        backend_.platform().setClock(runtime_.clock());
        auto root = std::make_unique<GAME_root>(runtime_);
        game_ = root.get();
        runtime_.stage().addChild(std::move(root));
        backend_.openRenderer(runtime_, build_, [this] {
            game_->APP_START();
            runtime_.settle();
        });
        backend_.startRunning(runtime_);
    }

    void frame() {
        SdlBackend::Round round = backend_.runRound(runtime_, build_);
        if (!round.open) emscripten_cancel_main_loop();
        if (round.framed && !shown_) vimblePageShown();
        shown_ = shown_ || round.framed;
    }
    // The tab was hidden or shown: the game hears it now, since the animation frames stop while
    // the tab is hidden.
    void pageEvent() { backend_.runRound(runtime_, build_); }
    void pageLeft() { backend_.leave(runtime_); }
    // What the page's console (a test, a curious player) reads of the game: its clock, whether it
    // is suspended, its record and the elements on the stage, as the driver's state has them; or
    // the element at a path of names, null when there is none.
    const std::string& describe(const std::string& path) {
        Stage& stage = runtime_.stage();
        nlohmann::json description;
        if (!path.empty()) {
            if (const Element* e = game_->findByPath(path)) description = describeElement(*e, stage);
        } else {
            nlohmann::json elements = nlohmann::json::array();
            for (size_t i = 0; i < game_->numChildren(); ++i)
                elements.push_back(describeElement(*game_->getChildAt(i), stage));
            description = {{"now", runtime_.now().count()},
                           {"suspended", backend_.suspended()},
                           {"frames", backend_.framesDrawn()},
                           {"stage", {{"width", stage.stageWidth()}, {"height", stage.stageHeight()}}},
                           {"column_x", stage.screen().columnX},
                           {"record", recordToJson(*game_)},
                           {"elements", std::move(elements)}};
        }
        description_ = description.dump();
        return description_;
    }

private:
    RuntimeConfig config(const GameOptions& options, Settings settings) {
        RuntimeConfig c = backend_.runtimeConfig();
        c.dataDir = dataDir_;
        c.settings = std::move(settings);
        c.art = std::make_shared<const ArtLibrary>(art_.get());
        if (!options.platform.empty()) c.device.platform = options.platform;
        c.extensions = extensionsFor(c.device.platform, SimulationMode::Interactive, options.storeCurrency);
        return c;
    }

    std::filesystem::path dataDir_;
    SdlBackend backend_;
    std::future<ArtLibrary> art_;
    Renderer renderer_;
    Runtime runtime_;
    SdlBackend::FrameBuilder build_;
    GAME_root* game_ = nullptr;  // owned by the stage
    bool shown_ = false;
    std::string description_;
};

// A failure inside the game stops its frames and is said on the page, never thrown into the page's
// script.
template <class Call>
void guarded(void* game, Call call) {
    try {
        call(*static_cast<PageGame*>(game));
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        vimblePageFailed(e.what());
    }
}

void runFrame(void* game) {
    guarded(game, [](PageGame& g) { g.frame(); });
}

}  // namespace

// The page's own events, forwarded by its script.
extern "C" EMSCRIPTEN_KEEPALIVE void vimblePageEvent(void* game) {
    guarded(game, [](PageGame& g) { g.pageEvent(); });
}

extern "C" EMSCRIPTEN_KEEPALIVE void vimblePageLeft(void* game) {
    guarded(game, [](PageGame& g) { g.pageLeft(); });
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vimblePageState(void* game, const char* path) {
    return static_cast<PageGame*>(game)->describe(path).c_str();
}

int main(int argc, char** argv) {
    ParsedGameOptions parsed = parseGameOptions(std::vector<std::string>(argv + 1, argv + argc));
    const GameOptions& options = parsed.options;
    // What only a program on a desktop has: a size of its own, a number of frames, files it writes,
    // commands on its standard input.
    if (parsed.error.empty() && (options.width || options.frames || !options.screenshot.empty() ||
                                 !options.frameTrace.empty() || options.control))
        parsed.error =
            "the page takes only platform, store-currency, settings, presenter, log-input and time-draw";
    if (!parsed.error.empty()) {
        vimblePageFailed(parsed.error.c_str());
        return 2;
    }
    try {
        Settings settings = loadSettings(options.settings.empty() ? defaultSettingsPath() : options.settings);
        if (options.settings.empty()) {
            // A page may read only the sites that let it (CORS), and the probes' sites do not, so
            // they would always answer unreachable: the site the page came from answers instead.
            // Settings the player's address names are taken as they are.
            std::unique_ptr<char, decltype(&std::free)> site(vimblePageSite(), &std::free);
            settings.probeHttps = settings.probeHttp = site.get();
        }
        // The page owns its game until it closes: the browser calls into it for every frame.
        PageGame* game = std::make_unique<PageGame>(options, std::move(settings)).release();
        vimblePageStarted(game);
        emscripten_set_main_loop_arg(runFrame, game, 0, false);
    } catch (const std::exception& e) {
        vimblePageFailed(e.what());
        return 1;
    }
    return 0;
}
