// The desktop game: the SDL window wired to the runtime, the renderer and GAME_root.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/render/Compositor.hpp"
#include "backends/render/OverlayPainter.hpp"
#include "backends/render/Renderer.hpp"
#include "backends/sdl/SdlBackend.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/extensions/SimulatedStore.hpp"
#include "shell/GAME_root.hpp"

namespace {

using namespace vimble;

struct Options {
    WindowOptions window;
    std::int64_t frames = 0;
    std::filesystem::path screenshot;
    std::string platform;  // "" for the desktop's own; otherwise a phone's identifier
    std::string storeCurrency = "EUR";
};

const char* const kUsage =
    "usage: vimble [--stage WxH] [--platform AND|IOS|WIN] [--store-currency CODE] [--frames N]\n"
    "              [--screenshot FILE.png] [--presenter geometry|composite] [--log-input] [--time-draw]\n";

bool parseInt(std::string_view text, std::int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out > 0;
}

bool parseSize(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    std::int64_t w = 0, h = 0;
    if (x == std::string_view::npos || !parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h))
        return false;
    if (w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Returns an error message, or nothing when the options are good.
std::optional<std::string> parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--stage") {
            auto v = value();
            if (!v || !parseSize(*v, o.window.width, o.window.height))
                return "--stage needs a size such as 540x960";
        } else if (arg == "--frames") {
            auto v = value();
            if (!v || !parseInt(*v, o.frames)) return "--frames needs a positive number";
        } else if (arg == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return "--screenshot needs a file name";
            o.screenshot = *v;
        } else if (arg == "--presenter") {
            auto v = value();
            if (!v) return "--presenter needs geometry or composite";
            o.window.presenter = *v;
        } else if (arg == "--platform") {
            auto v = value();
            if (!v || (*v != "AND" && *v != "IOS" && *v != "WIN")) return "--platform needs AND, IOS or WIN";
            // A phone build plays its advertising, store and sharing on the simulated phone's screens.
            o.platform = *v == "WIN" ? "" : std::string(*v) + "-device";
        } else if (arg == "--store-currency") {
            auto v = value();
            if (!v || !isCurrencyCode(*v)) return "--store-currency needs a currency code such as SEK";
            o.storeCurrency = *v;
        } else if (arg == "--log-input") {
            o.window.logInput = true;
        } else if (arg == "--time-draw") {
            o.window.timeDraw = true;
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    return std::nullopt;
}

int runGame(const Options& options) {
    const std::filesystem::path& artDir = gameFilesDir();
    Settings settings = loadSettings(defaultSettingsPath());

    WindowOptions windowOptions = options.window;
    windowOptions.soundDir = artDir / "sounds";
    windowOptions.fontsDir = artDir / "fonts";
    SdlBackend backend(windowOptions);
    Renderer renderer(artDir);

    RuntimeConfig config = backend.runtimeConfig();
    config.settings = std::move(settings);
    config.art = std::make_shared<const ArtLibrary>(ArtLibrary::load(artDir));
    if (!options.platform.empty()) config.device.platform = options.platform;
    config.extensions =
        extensionsFor(config.device.platform, SimulationMode::Interactive, options.storeCurrency);
    Runtime runtime(std::move(config), backend.platform());
    runtime.stage().setTextEngine(&renderer.textEngine());

    auto root = std::make_unique<GAME_root>(runtime);
    GAME_root& game = *root;
    runtime.stage().addChild(std::move(root));
    game.APP_START();
    runtime.settle();

    backend.run(
        runtime, [&](Stage& stage) -> const DrawList& { return renderer.build(stage); }, options.frames);

    if (!options.screenshot.empty()) {
        Compositor compositor;
        OverlayLayer overlay(windowOptions.fontsDir);
        const DrawList& frame = overlay.over(renderer.build(runtime.stage()), runtime.extensions().overlay());
        std::string error = writePng(compositor.composite(frame), options.screenshot);
        if (!error.empty()) {
            std::fprintf(stderr, "vimble: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto error = parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "vimble: %s\n%s", error->c_str(), kUsage);
        return 2;
    }
    try {
        return runGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vimble: %s\n", e.what());
        return 1;
    }
}
