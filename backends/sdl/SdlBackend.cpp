// The window's frame loop: events, the runtime's frame at wall-clock time, then drawing; suspending
// while the window is out of sight or out of focus.
#include "backends/sdl/SdlBackend.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <random>
#include <variant>
#include <vector>

#include "backends/sdl/CompositePresenter.hpp"
#include "backends/sdl/DeviceFacts.hpp"
#include "backends/sdl/FullScreen.hpp"
#include "backends/sdl/GeometryPresenter.hpp"
#include "backends/sdl/KeyMapper.hpp"
#include "backends/sdl/SurfacePresenter.hpp"
#include "backends/sdl/WindowPlacement.hpp"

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
    if constexpr (sizeof...(args) == 0)
        std::fputs(format, stdout);
    else
        std::printf(format, args...);
    std::printf("\n");
    std::fflush(stdout);
}

constexpr Uint32 kRendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;

// The render driver SDL_CreateRenderer(window, -1, flags) tries first: the one the user's
// SDL_RENDER_DRIVER names, else the first with every flag asked for; -1 when there is none.
int firstRenderDriver(Uint32 flags) {
    SDL_RendererInfo info;
    const int drivers = SDL_GetNumRenderDrivers();
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (hint && *hint)
        for (int i = 0; i < drivers; ++i)
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcasecmp(hint, info.name) == 0) return i;
    for (int i = 0; i < drivers; ++i)
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & flags) == flags) return i;
    return -1;
}

double msBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SdlBackend::SdlLibrary::SdlLibrary() {
    // Read by SDL when it makes the window; one the user set is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    // A desktop compositor should keep running behind a windowed game.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SIGINT and SIGTERM close the window as its close button does, so the game saves: SDL's
    // handlers only raise a flag, and the loop sees SDL_QUIT. Kept on whatever the environment
    // says (SDL_NO_SIGNAL_HANDLERS), since without them a signal ends the game unsaved.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
    auto set = [](const char* name) { return SDL_getenv(name) && *SDL_getenv(name); };
    const bool userChose = set("SDL_VIDEODRIVER");
    if (!userChose) {
        // Only the desktop's own display servers are tried: SDL would otherwise go on to drivers
        // that draw into nothing. A Wayland session is asked first, so the window gets the
        // screen's real pixels instead of being scaled up by the compositor's X server.
        if (!set("WAYLAND_DISPLAY") && !set("DISPLAY"))
            throw NoDisplayError(
                "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, set("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::string why = SDL_GetError();
        SDL_Quit();
        throw NoDisplayError("no display to open the window on (" + why + ")");
    }
}

SdlBackend::SdlLibrary::~SdlLibrary() {
    SDL_Quit();
}

SdlBackend::SdlBackend(const WindowOptions& options)
    : options_(options),
      prefs_(options.prefsFile.empty() ? DesktopPrefs{}
                                       : loadDesktopPrefs(options.prefsFile,
                                                          [](const std::string& m) {
                                                              std::fprintf(stderr, "vimble: %s\n", m.c_str());
                                                          })),
      window_(openWindow()),
      sound_(options.soundDir),
      platform_(sound_, options_.logInput),
      clock_(SDL_GetTicks64()),
      overlay_(options.fontsDir) {
    if (!window_) throw WindowError(std::string("the window cannot be opened: ") + SDL_GetError());
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    renderDriver_ = firstRenderDriver(kRendererFlags);
    SDL_RendererInfo info;
    if (renderDriver_ >= 0 && SDL_GetRenderDriverInfo(renderDriver_, &info) == 0)
        renderDriverName_ = info.name;
    // The stage is the window's real pixels, which is what the renderer will draw on.
    SDL_GetWindowSizeInPixels(window_.get(), &drawableWidth_, &drawableHeight_);
    platform_.sound().setMuted(prefs_.muted);
    // Whether GL would draw on the CPU is asked of another process: loaded here, a software GL
    // driver would hold 60 MB or more of the game's memory only to be put aside.
    if (options_.presenter.empty() && renderDriver_ >= 0 && renderDriverName_.rfind("opengl", 0) == 0) {
        glProbe_.emplace();
        glCached_ = readGlProbeCache(options_.glCacheFile, glDisplayKey());
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ == static_cast<std::uint32_t>(-1)) wakeEvent_ = SDL_USEREVENT;
    raiseEvent_ = SDL_RegisterEvents(1);
    if (!network_.problem().empty()) std::fprintf(stderr, "vimble: %s\n", network_.problem().c_str());
}

void SdlBackend::openRenderer(Runtime& runtime, const FrameBuilder& build,
                              const std::function<void()>& startGame) {
    // Until it is joined, the other thread alone touches the runtime, the game, the sound and the
    // overlay; this one only the window and its renderer.
    std::future<void> started = std::async(std::launch::async, [&] {
        startGame();
        prepareFirstFrame(runtime, build);
    });
    makePresenter();
    started.get();
    if (!presenter_) throw WindowError(std::string("the window cannot be drawn to: ") + SDL_GetError());
    // Making a renderer may re-create the window (hidden, then shown again): those events are the
    // window's own start-up, not the player leaving the game.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    syncSizes(&runtime);
}

SdlBackend::~SdlBackend() = default;

SDL_Window* SdlBackend::openWindow() {
    std::vector<WindowBox> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
    }
    WindowBox box = chooseWindowBox(prefs_.window, screens);
    int x = box.x, y = box.y;
    const bool sizeAsked = options_.width > 0 && options_.height > 0;  // on the command line
    if (sizeAsked) {
        box.width = options_.width;
        box.height = options_.height;
        x = y = SDL_WINDOWPOS_CENTERED;
    }
    prefs_.window = box;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.mayOpenFullScreen && opensFullScreen(prefs_.fullscreen, sizeAsked, screens))
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("Vimble", x, y, box.width, box.height, flags);
    // The player cannot drag it smaller than the game can be played in either.
    if (window) SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
    return window;
}

void SdlBackend::makePresenter() {
    const std::string& wanted = options_.presenter;
    const std::string firstDriver = renderDriver_ >= 0 ? renderDriverName_ : "";
    // The last start's answer on this display spares the wait; this start's probe, asked at the
    // end, is remembered for the next one.
    std::string gl = glCached_.value_or("");
    if (glProbe_ && !glCached_) {
        gl = glProbe_->result(std::chrono::milliseconds(3000)).value_or("");
        if (!gl.empty()) writeGlProbeCache(options_.glCacheFile, glDisplayKey(), gl);
        glProbe_.reset();
    }
    presenterChoice_ = choosePresenterKind(wanted, firstDriver, gl);
    if (glCached_) presenterChoice_.why += ", as the last start found it";
    if (presenterChoice_.kind != PresenterKind::Surface) {
        if (renderDriver_ >= 0)
            renderer_.reset(SDL_CreateRenderer(window_.get(), renderDriver_, kRendererFlags));
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, kRendererFlags));
        if (!renderer_ && !wanted.empty())
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        SDL_RendererInfo info{};
        const bool made = renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0;
        // The renderer made may not be the one tried first, and the probe may have failed: the
        // renderer's own GL context is current on this thread, made here.
        if (wanted.empty())
            presenterChoice_ =
                choosePresenterKind(wanted, made ? info.name : "", made ? currentGlRenderer() : "");
    }
    switch (presenterChoice_.kind) {
        case PresenterKind::Geometry:
            if (renderer_)
                presenter_ = std::make_unique<GeometryPresenter>(renderer_.get(),
                                                                 supportsPremultipliedBlend(renderer_.get()));
            break;
        case PresenterKind::Composite:
            if (renderer_) presenter_ = std::make_unique<CompositePresenter>(renderer_.get());
            break;
        case PresenterKind::Surface:
            // A GL that runs on the CPU draws every picture every frame at the cost of a core or
            // more; the window's own pixels take just the areas that changed.
            renderer_.reset();
            // Else SDL would show the window's pixels through a GL renderer of its own.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (SDL_GetWindowSurface(window_.get()))
                presenter_ = std::make_unique<SurfacePresenter>(window_.get());
            else
                presentThroughARenderer();
            break;
    }
}

void SdlBackend::presentThroughARenderer() {
    // Some video drivers (Wayland's among them) have no window pixels of their own, only what a
    // renderer shows: the frame is then composited once and shown through whichever SDL can make.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_.get(), &info) != 0) return;
    presenter_ = std::make_unique<CompositePresenter>(renderer_.get());
    presenterChoice_.kind = PresenterKind::Composite;
    presenterChoice_.why += std::string("; the window has no pixels of its own, so the ") + info.name +
                            " renderer shows the composited frame";
}

RuntimeConfig SdlBackend::runtimeConfig() {
    RuntimeConfig config;
    config.stageWidth = drawableWidth_;
    config.stageHeight = drawableHeight_;
    config.framedOnScreen = true;
    // The date the game's clock starts from; the clock itself then runs on SDL's ticks.
    config.startDateMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    dateTakenAt_ = SDL_GetTicks64();
    config.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    config.device.platform = desktopPlatformIdentifier();
    config.device.locale = preferredLocale();
    config.device.capabilities = capabilitySummary(window_.get(), renderDriverName_, sound_.driver());
    return config;
}

void SdlBackend::syncSizes(Runtime* runtime) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_.get(), &dw, &dh);
    else
        SDL_GetWindowSizeInPixels(window_.get(), &dw, &dh);
    pointer_.setSizes(ww, wh, dw, dh);
    if (dw == drawableWidth_ && dh == drawableHeight_) return;
    drawableWidth_ = dw;
    drawableHeight_ = dh;
    firstFrame_.reset();  // built for the old size
    if (!runtime) return;
    if (options_.logInput) log("stage resize %d %d", dw, dh);
    runtime->queueScreenResize(dw, dh);
}

void SdlBackend::rememberWindowBox() {
    if (SDL_GetWindowFlags(window_.get()) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    WindowBox box;
    SDL_GetWindowPosition(window_.get(), &box.x, &box.y);
    SDL_GetWindowSize(window_.get(), &box.width, &box.height);
    prefs_.window = box;
}

bool SdlBackend::fullscreen() const {
    return isFullScreen(window_.get());
}

void SdlBackend::setFullscreen(bool on) {
    if (on) rememberWindowBox();  // the windowed place to come back to
    if (std::string failure = setFullScreen(window_.get(), on); !failure.empty()) {
        std::fprintf(stderr, "vimble: full screen cannot be %s: %s\n", on ? "entered" : "left",
                     failure.c_str());
        return;
    }
    prefs_.fullscreen = on;
    if (options_.logInput) log("fullscreen %s", on ? "on" : "off");
}

void SdlBackend::savePrefs() {
    if (options_.prefsFile.empty()) return;
    prefs_.muted = platform_.sound().muted();
    std::string failure = saveDesktopPrefs(options_.prefsFile, prefs_);
    if (!failure.empty()) std::fprintf(stderr, "vimble: %s\n", failure.c_str());
}

void SdlBackend::notify(Runtime& runtime, std::optional<AppNotice> notice, const char* why) {
    if (!notice) return;
    if (options_.logInput) log("app %s%s", noticeName(*notice), why);
    runtime.queueAppNotice(*notice);
    // Going away or coming back, the game hears it in a frame run now, not drawn: before its clock
    // stops or its preferences are saved, and before anyone reads it back in front.
    if (*notice != AppNotice::NetworkChange) runtime.frame(clock_.gameTime(SDL_GetTicks64()));
}

// Like a phone app sent to the background: the game has had its deactivation; now its clock and
// its sound stand still and nothing is drawn until it comes back.
void SdlBackend::suspend() {
    firstFrame_.reset();  // out of date by the time the game comes back
    clock_.suspend(SDL_GetTicks64());
    sound_.setPaused(true);
    if (options_.logInput) log("suspend");
}

// Before the game hears of its activation: the clock goes on from where it stood, and the date,
// which follows the world, moves on by the time away.
void SdlBackend::resume(Runtime& runtime) {
    Ms away = clock_.resume(SDL_GetTicks64());
    runtime.clock().moveDateOn(away);
    sound_.setPaused(false);
    if (options_.logInput) log("resume after %lld ms", static_cast<long long>(away.count()));
}

void SdlBackend::handleKey(Runtime& runtime, const SDL_Event& event) {
    KeyAction action = mapKey(event);
    if (std::holds_alternative<ToggleFullscreen>(action)) {
        setFullscreen(!fullscreen());
    } else if (std::holds_alternative<ToggleMute>(action)) {
        SoundOutput& sound = platform_.sound();
        sound.setMuted(!sound.muted());
        if (options_.logInput) log("mute %s", sound.muted() ? "on" : "off");
    } else if (const Key* key = std::get_if<Key>(&action)) {
        if (options_.logInput) log("key %s", keyName(*key).data());
        runtime.queueKey(*key);
    }
}

bool SdlBackend::handle(Runtime& runtime, const SDL_Event& event) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == wakeEvent_) return true;
    if (event.type == raiseEvent_) {
        bringToFront();
        return true;
    }
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        presenter_->showWholeNextFrame();
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        syncSizes(&runtime);
        rememberWindowBox();
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MOVED) rememberWindowBox();
    // In front, the next frame paints the window anyway.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED && clock_.suspended())
        showLastFrameAgain();
    std::optional<AppNotice> notice = activity_.onEvent(event);
    if (notice == AppNotice::Activate) resume(runtime);
    notify(runtime, notice, "");
    if (notice == AppNotice::Deactivate) suspend();
    // A suspended game takes no input: it would reach the game late, when it comes back.
    if (clock_.suspended()) return true;
    handleKey(runtime, event);
    if (std::optional<PointerEvent> p = pointer_.onEvent(event)) {
        if (options_.logInput) log("pointer %s %.0f %.0f", actionName(p->action), p->at.x, p->at.y);
        runtime.queueScreenPointer(p->action, p->at);
    }
    return true;
}

std::function<void()> SdlBackend::waker() const {
    return [type = wakeEvent_] {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);  // refused once SDL has shut down
    };
}

std::function<void()> SdlBackend::raiser() const {
    return [type = raiseEvent_] {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    };
}

// Asked by a second start. The focus it gets back resumes a suspended game as any return does.
void SdlBackend::bringToFront() {
    if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_.get());
    SDL_RaiseWindow(window_.get());
    if (options_.logInput) log("raise");
}

const DrawList& SdlBackend::frameList(Runtime& runtime, const FrameBuilder& build) {
    firstFrame_.reset();  // the list it pointed to is built anew
    const DrawList& list =
        framer_.frame(overlay_.over(build(runtime.stage()), runtime.extensions().overlay()), runtime.stage());
    // The newest list holds the pictures as they are now: a backdrop may have taken the pixels of
    // those an older list showed.
    lastShown_ = &list;
    return list;
}

void SdlBackend::traceFrames(const Renderer& renderer, std::function<void(const FrameTiming&)> sink) {
    tracedRenderer_ = &renderer;
    traceSink_ = std::move(sink);
}

void SdlBackend::drawFrame(Runtime& runtime, const FrameBuilder& build, double stepMs) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    const DrawList& list = frameList(runtime, build);
    presentFrame(runtime, list, stepMs, msBetween(t0, SDL_GetPerformanceCounter()));
}

// The game's first frame, at its clock's start, as frameNow would step and build it.
void SdlBackend::prepareFirstFrame(Runtime& runtime, const FrameBuilder& build) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    runtime.frame(Ms{0});
    runtime.stage().takeRedrawRequest();
    Uint64 t1 = SDL_GetPerformanceCounter();
    const DrawList& list = frameList(runtime, build);
    firstFrame_ = PreparedFrame{&list, msBetween(t0, t1), msBetween(t1, SDL_GetPerformanceCounter())};
}

void SdlBackend::showLastFrameAgain() {
    if (!lastShown_ || !presenter_) return;
    presenter_->draw(*lastShown_);
    presenter_->present();
    ++framesShownAgain_;
    if (options_.logInput) log("expose: the last frame shown again");
}

void SdlBackend::presentFrame(Runtime& runtime, const DrawList& list, double stepMs, double buildMs) {
    Uint64 t1 = SDL_GetPerformanceCounter();
    presenter_->draw(list);
    Uint64 t2 = SDL_GetPerformanceCounter();
    presenter_->present();
    Uint64 t3 = SDL_GetPerformanceCounter();
    // Something is on screen: now the sounds may take their time.
    if (framesDrawn_ == 0) sound_.startDecoding();
    if (options_.timeDraw) timer_.add(buildMs, msBetween(t1, t2), msBetween(t2, t3));
    if (traceSink_) {
        FrameTiming t{.frame = framesDrawn_,
                      .at = runtime.now().count(),
                      .stepMs = stepMs,
                      .compositeMs = msBetween(t1, t2),
                      .presentMs = msBetween(t2, t3),
                      .compositedShare = presenter_->compositedShare(list)};
        t.splitBuild(buildMs, tracedRenderer_->rasterStatsLastBuild());
        traceSink_(t);
    }
    ++framesDrawn_;
}

void SdlBackend::frameNow(Runtime& runtime, const FrameBuilder& build) {
    firstFrame_.reset();  // the game moves on past it
    Uint64 t0 = SDL_GetPerformanceCounter();
    runtime.frame(clock_.gameTime(SDL_GetTicks64()));
    double stepMs = msBetween(t0, SDL_GetPerformanceCounter());
    runtime.stage().takeRedrawRequest();  // every frame is drawn while the game is in front
    if (!clock_.suspended()) drawFrame(runtime, build, stepMs);
}

void SdlBackend::startRunning(Runtime& runtime) {
    const std::uint64_t started = SDL_GetTicks64();
    clock_ = WindowClock(started);
    // The clock starts from 0 again now, after the renderer and the first frame were made, which
    // takes seconds on a slow phone: the date moves on by that time, or it would lag the wall clock.
    runtime.clock().moveDateOn(Ms{static_cast<std::int64_t>(started - dateTakenAt_)});
}

SdlBackend::Round SdlBackend::runRound(Runtime& runtime, const FrameBuilder& build,
                                       const std::function<void()>& betweenFrames) {
    SDL_Event event;
    bool open = true;
    while (open && SDL_PollEvent(&event)) open = handle(runtime, event);
    if (open && betweenFrames) betweenFrames();
    if (!open || closing_) return {.open = false, .framed = false};
    if (clock_.suspended()) return {.open = true, .framed = false};
    // Changes of the network while suspended are heard on return, as a phone app hears them.
    if (network_.poll(Ms{static_cast<std::int64_t>(SDL_GetTicks64())}))
        notify(runtime, AppNotice::NetworkChange, "");
    if (firstFrame_) {
        PreparedFrame first = *std::exchange(firstFrame_, std::nullopt);
        presentFrame(runtime, *first.list, first.stepMs, first.buildMs);
    } else {
        frameNow(runtime, build);
    }
    return {.open = true, .framed = true};
}

void SdlBackend::leave(Runtime& runtime) {
    notify(runtime, activity_.onQuit(), " (closing)");
    savePrefs();
}

std::int64_t SdlBackend::run(Runtime& runtime, const FrameBuilder& build, std::int64_t maxFrames,
                             const std::function<void()>& betweenFrames) {
    startRunning(runtime);
    // Frame deadlines in counter ticks, so 60 Hz is 60 frames a second, not 1000 / 16.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(std::max(refreshRate_, 1));
    Uint64 deadline = SDL_GetPerformanceCounter() + period;
    std::int64_t frames = 0;
    bool open = true;
    while (open && !closing_ && (maxFrames == 0 || frames < maxFrames)) {
        SDL_Event event;
        // Suspended, the process sleeps until the window system (or a command) has something.
        if (clock_.suspended() && SDL_WaitEvent(&event)) open = handle(runtime, event);
        if (!open) break;
        Round round = runRound(runtime, build, betweenFrames);
        open = round.open;
        if (!round.framed) continue;
        ++frames;
        // Vsync paces the loop where it works; elsewhere (a software renderer) this keeps to the
        // display's rate instead of spinning. A frame that ran long, or the first after a
        // suspension, starts the count again.
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < deadline) SDL_Delay(static_cast<Uint32>((deadline - now) * 1000 / frequency));
        deadline = now > deadline + period ? now + period : deadline + period;
    }
    // The game is closing: another SIGINT or SIGTERM (a second Ctrl+C, a service manager's
    // repeat) must not cut the saves short, nor end the process with a signal once SDL_Quit has
    // put the default handlers back. SIGKILL still ends it; the stores survive even that.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, SIG_IGN);
    leave(runtime);
    if (glProbe_)
        if (std::optional<std::string> gl = glProbe_->result(std::chrono::milliseconds(500)))
            writeGlProbeCache(options_.glCacheFile, glDisplayKey(), *gl);
    if (options_.timeDraw)
        std::printf("draw timing (%s presenter): %s\n", presenterName().data(), timer_.summary().c_str());
    std::fflush(stdout);
    return frames;
}

}  // namespace vimble
