// The window's frame loop: events, the runtime's frame at wall-clock time, then drawing.
#include "backends/sdl/SdlBackend.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "backends/sdl/CompositePresenter.hpp"
#include "backends/sdl/DeviceFacts.hpp"
#include "backends/sdl/GeometryPresenter.hpp"

namespace vimble {

namespace {

const char* noticeName(AppNotice n) {
    switch (n) {
        case AppNotice::Activate:
            return "activate";
        case AppNotice::Deactivate:
            return "deactivate";
        case AppNotice::NetworkChange:
            return "network_change";
    }
    return "?";
}

const char* actionName(PointerAction a) {
    switch (a) {
        case PointerAction::Press:
            return "press";
        case PointerAction::Move:
            return "move";
        case PointerAction::Release:
            return "release";
    }
    return "?";
}

// One line of the input log, flushed at once so that a test watching it sees each event as it comes.
template <class... Args>
void log(const char* format, Args... args) {
    std::printf(format, args...);
    std::printf("\n");
    std::fflush(stdout);
}

double msBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SdlBackend::SdlLibrary::SdlLibrary() {
    // A desktop compositor should keep running behind a windowed game.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError(std::string("the window system cannot be opened: ") + SDL_GetError());
}

SdlBackend::SdlLibrary::~SdlLibrary() {
    SDL_Quit();
}

SdlBackend::SdlBackend(const WindowOptions& options)
    : options_(options),
      window_(SDL_CreateWindow("Vimble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)),
      renderer_(window_ ? SDL_CreateRenderer(window_.get(), -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                        : nullptr),
      sound_(options.soundDir),
      platform_(sound_, options_.logInput),
      overlay_(options.fontsDir) {
    if (!window_) throw WindowError(std::string("the window cannot be opened: ") + SDL_GetError());
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw WindowError(std::string("the window cannot be drawn to: ") + SDL_GetError());
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    choosePresenter(options.presenter);
    syncSizes(nullptr);
    // Making a renderer may re-create the window (hidden, then shown again): those events are the
    // window's own start-up, not the player leaving the game.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    if (!network_.problem().empty()) std::fprintf(stderr, "vimble: %s\n", network_.problem().c_str());
}

SdlBackend::~SdlBackend() = default;

void SdlBackend::choosePresenter(const std::string& wanted) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_.get(), &info);
    std::string choice = wanted;
    if (choice.empty()) choice = std::string_view(info.name) == "software" ? "composite" : "geometry";
    if (choice == "geometry") {
        presenter_ =
            std::make_unique<GeometryPresenter>(renderer_.get(), supportsPremultipliedBlend(renderer_.get()));
    } else if (choice == "composite") {
        presenter_ = std::make_unique<CompositePresenter>(renderer_.get());
    } else {
        throw WindowError("unknown presenter \"" + wanted + "\" (expected geometry or composite)");
    }
}

RuntimeConfig SdlBackend::runtimeConfig() {
    RuntimeConfig config;
    config.stageWidth = drawableWidth_;
    config.stageHeight = drawableHeight_;
    // The date the game's clock starts from; the clock itself then runs on SDL's ticks.
    config.startDateMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    config.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    config.device.platform = desktopPlatformIdentifier();
    config.device.locale = preferredLocale();
    config.device.capabilities = capabilitySummary(window_.get(), renderer_.get(), sound_.driver());
    config.dataDir = privateStorageFolder();
    return config;
}

void SdlBackend::syncSizes(Runtime* runtime) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    SDL_GetRendererOutputSize(renderer_.get(), &dw, &dh);
    pointer_.setSizes(ww, wh, dw, dh);
    if (dw == drawableWidth_ && dh == drawableHeight_) return;
    drawableWidth_ = dw;
    drawableHeight_ = dh;
    if (!runtime) return;
    if (options_.logInput) log("stage resize %d %d", dw, dh);
    runtime->stage().resize(dw, dh);
}

void SdlBackend::notify(Runtime& runtime, std::optional<AppNotice> notice, const char* why) {
    if (!notice) return;
    if (options_.logInput) log("app %s%s", noticeName(*notice), why);
    runtime.notifyApp(*notice);
}

bool SdlBackend::handle(Runtime& runtime, const SDL_Event& event) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        syncSizes(&runtime);
    notify(runtime, activity_.onEvent(event), "");
    if (std::optional<PointerEvent> p = pointer_.onEvent(event)) {
        if (options_.logInput) log("pointer %s %.0f %.0f", actionName(p->action), p->at.x, p->at.y);
        runtime.queuePointer(p->action, p->at);
    }
    return true;
}

void SdlBackend::drawFrame(Runtime& runtime, const FrameBuilder& build) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    const DrawList& list = overlay_.over(build(runtime.stage()), runtime.extensions().overlay());
    Uint64 t1 = SDL_GetPerformanceCounter();
    presenter_->draw(list);
    Uint64 t2 = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_.get());
    Uint64 t3 = SDL_GetPerformanceCounter();
    if (options_.timeDraw) timer_.add(msBetween(t0, t1), msBetween(t1, t2), msBetween(t2, t3));
}

std::int64_t SdlBackend::run(Runtime& runtime, const FrameBuilder& build, std::int64_t maxFrames) {
    const Uint64 start = SDL_GetTicks64();
    // Frame deadlines in counter ticks, so 60 Hz is 60 frames a second, not 1000 / 16.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(std::max(refreshRate_, 1));
    Uint64 deadline = SDL_GetPerformanceCounter() + period;
    std::int64_t frames = 0;
    bool open = true;
    while (open && (maxFrames == 0 || frames < maxFrames)) {
        SDL_Event event;
        while (open && SDL_PollEvent(&event)) open = handle(runtime, event);
        if (!open) break;
        if (network_.poll(Ms{static_cast<std::int64_t>(SDL_GetTicks64())}))
            notify(runtime, AppNotice::NetworkChange, "");
        runtime.frame(Ms{static_cast<std::int64_t>(SDL_GetTicks64() - start)});
        // Hidden or minimised, nothing is drawn unless the game asks for it.
        bool redraw = runtime.stage().takeRedrawRequest();
        bool onScreen = !(SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
        if (onScreen || redraw) drawFrame(runtime, build);
        ++frames;
        // Vsync paces the loop where it works; elsewhere (a software renderer) this keeps to the
        // display's rate instead of spinning. A frame that ran long starts the count again.
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < deadline) SDL_Delay(static_cast<Uint32>((deadline - now) * 1000 / frequency));
        deadline = now > deadline + period ? now + period : deadline + period;
    }
    notify(runtime, activity_.onQuit(), " (closing)");
    if (options_.timeDraw)
        std::printf("draw timing (%s presenter): %s\n", presenterName().data(), timer_.summary().c_str());
    std::fflush(stdout);
    return frames;
}

}  // namespace vimble
