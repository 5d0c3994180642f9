// The desktop window: SDL2 video, input, lifecycle and network-change events, and the frame loop
// driven by wall time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "backends/render/FrameTrace.hpp"
#include "backends/render/OverlayPainter.hpp"
#include "backends/render/Renderer.hpp"
#include "backends/render/ScreenFramer.hpp"
#include "backends/sdl/ActivityTracker.hpp"
#include "backends/sdl/DesktopPrefs.hpp"
#include "backends/sdl/DrawTimer.hpp"
#include "backends/sdl/GlProbe.hpp"
#include "backends/sdl/MixerSound.hpp"
#include "backends/sdl/NetworkWatch.hpp"
#include "backends/sdl/PointerMapper.hpp"
#include "backends/sdl/Presenter.hpp"
#include "backends/sdl/PresenterChoice.hpp"
#include "backends/sdl/SdlPlatform.hpp"
#include "backends/sdl/WindowClock.hpp"

namespace vimble {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// There is no display to open a window on (only SDL's invisible drivers would start).
class NoDisplayError : public WindowError {
public:
    using WindowError::WindowError;
};

struct WindowOptions {
    int width = 0;  // window size, in the window system's units; 0: as remembered, or fitted to the screen
    int height = 0;
    std::filesystem::path soundDir;
    std::filesystem::path prefsFile;    // the desktop preferences, read at start and written at the end
    std::filesystem::path glCacheFile;  // what the last start's GL probe found
    std::filesystem::path fontsDir;     // for the simulated phone's own screens
    std::string presenter;              // "geometry", "composite", "surface", or "" to choose from the GPU
    bool logInput = false;              // print pointer events, keys, resizes and app notices on stdout
    bool timeDraw = false;              // print frame stage timings on exit
    bool mayOpenFullScreen = true;      // as remembered, or on a portrait screen
};

class SdlBackend {
public:
    // The window's class (X11 WM_CLASS, Wayland app id): the desktop entry's name, which is also
    // its StartupWMClass, so docks group the window with its launcher.
    static constexpr const char* kWindowClass = "com.norvane.Vimble";

    // Opens the window and the sound; the renderer comes with openRenderer. Throws NoDisplayError,
    // WindowError or SoundError.
    explicit SdlBackend(const WindowOptions& options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    SdlPlatform& platform() { return platform_; }
    // Facts for the runtime: stage size (the window's pixels), device information (the renderer
    // named is the render driver tried first). The caller adds the storage folder. Ready before
    // openRenderer.
    RuntimeConfig runtimeConfig();

    // Builds a frame's draw list from the stage.
    using FrameBuilder = std::function<const DrawList&(Stage&)>;
    // Makes the window's renderer on this thread while another runs startGame and then steps and
    // builds the first frame, which need no renderer: making it (the GL driver loaded, its context
    // made) is the longest part of the start, as long as the first frame's pictures. run() shows
    // that frame first. Rethrows what startGame threw; throws WindowError when nothing can draw
    // to the window. Called once, before run().
    void openRenderer(Runtime& runtime, const FrameBuilder& build, const std::function<void()>& startGame);
    // Runs frames until the window closes, close() is called or maxFrames have run (0: no limit);
    // betweenFrames runs after each round of events. Returns the frames run. Saves the desktop
    // preferences at the end.
    std::int64_t run(Runtime& runtime, const FrameBuilder& build, std::int64_t maxFrames,
                     const std::function<void()>& betweenFrames = {});
    // The parts of run() for a loop the platform drives (a page's animation frames): the clock
    // started, then one round of the window's events and a frame at a time, never waiting.
    struct Round {
        bool open;    // false once the window is closing
        bool framed;  // a frame ran (not while suspended)
    };
    void startRunning(Runtime& runtime);
    Round runRound(Runtime& runtime, const FrameBuilder& build,
                   const std::function<void()>& betweenFrames = {});
    // The game is leaving (its window closing, its page unloading): its last deactivation, unless
    // it is already inactive, and the desktop preferences saved. An activation may still follow.
    void leave(Runtime& runtime);
    // One frame now, at the window's clock, drawn unless the game is suspended.
    void frameNow(Runtime& runtime, const FrameBuilder& build);
    // The frame as the window draws it: the game's draw list with the simulated phone's own
    // screens over it.
    const DrawList& frameList(Runtime& runtime, const FrameBuilder& build);
    // Ends run() after the current round, as the window's close button does.
    void close() { closing_ = true; }
    // A call that wakes a run() waiting for events while suspended: callable from any thread, and
    // harmless once the window is gone.
    std::function<void()> waker() const;
    // A call, from any thread, that brings the window to the front at the loop's next round: a
    // minimised window is restored, and the window manager is asked to raise and focus it.
    std::function<void()> raiser() const;

    // From now on each drawn frame's timings, and what `renderer` rasterised for it, go to `sink`
    // as soon as the frame is presented.
    void traceFrames(const Renderer& renderer, std::function<void(const FrameTiming&)> sink);

    std::string_view presenterName() const { return presenter_->name(); }
    // Which presenter shows the frames and why, for the frame trace. Ready after openRenderer.
    const PresenterChoice& presenterChoice() const { return presenterChoice_; }
    // While minimised, hidden or unfocused the game is suspended: no frames, clock still, sound held.
    bool suspended() const { return clock_.suspended(); }
    std::int64_t framesDrawn() const { return framesDrawn_; }
    // Times the last frame was put on the window again while suspended (the window uncovered).
    std::int64_t framesShownAgain() const { return framesShownAgain_; }
    bool fullscreen() const;
    void setFullscreen(bool on);

private:
    struct SdlLibrary {
        SdlLibrary();
        ~SdlLibrary();
        SdlLibrary(const SdlLibrary&) = delete;
        SdlLibrary& operator=(const SdlLibrary&) = delete;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };

    SDL_Window* openWindow();
    // Makes the renderer the presenter asks for and the presenter; none when nothing can draw.
    void makePresenter();
    void presentThroughARenderer();
    // Handles one event between frames; false when the window is closing.
    bool handle(Runtime& runtime, const SDL_Event& event);
    void handleKey(Runtime& runtime, const SDL_Event& event);
    void notify(Runtime& runtime, std::optional<AppNotice> notice, const char* why);
    void suspend();
    void resume(Runtime& runtime);
    void syncSizes(Runtime* runtime);
    void rememberWindowBox();
    void drawFrame(Runtime& runtime, const FrameBuilder& build, double stepMs);
    void presentFrame(Runtime& runtime, const DrawList& list, double stepMs, double buildMs);
    // While suspended, the window system asks for what an uncovered window shows: the last frame,
    // put on the window again, the game not run.
    void showLastFrameAgain();
    void prepareFirstFrame(Runtime& runtime, const FrameBuilder& build);
    void savePrefs();
    void bringToFront();

    WindowOptions options_;
    DesktopPrefs prefs_;
    SdlLibrary library_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    MixerSound sound_;
    SdlPlatform platform_;
    std::unique_ptr<Presenter> presenter_;
    PresenterChoice presenterChoice_;
    std::optional<GlProbe> glProbe_;       // asked while the game loads; its answer remembered at the end
    std::optional<std::string> glCached_;  // the last start's answer on this display
    // The first frame, stepped and built while the renderer was made, until run() shows it.
    // Anything that changes the stage or builds another list first drops it.
    struct PreparedFrame {
        const DrawList* list = nullptr;
        double stepMs = 0;
        double buildMs = 0;
    };
    std::optional<PreparedFrame> firstFrame_;
    // The render driver tried first, named in the capability summary before the renderer exists.
    int renderDriver_ = -1;
    std::string renderDriverName_ = "software";
    ActivityTracker activity_;
    NetworkWatch network_;
    PointerMapper pointer_;
    DrawTimer timer_;
    WindowClock clock_;
    std::uint64_t dateTakenAt_ = 0;  // SDL's ticks when the start date was read from the wall clock
    std::uint32_t wakeEvent_ = 0;
    std::uint32_t raiseEvent_ = 0;
    bool closing_ = false;
    std::int64_t framesDrawn_ = 0;
    std::int64_t framesShownAgain_ = 0;
    // The list last built, the one presented (or about to be); it lives in the renderer, overlay or
    // framer until the next build.
    const DrawList* lastShown_ = nullptr;
    const Renderer* tracedRenderer_ = nullptr;
    std::function<void(const FrameTiming&)> traceSink_;
    // The simulated phone's own screens, drawn over the game.
    OverlayLayer overlay_;
    // A screen wider than the game's shape: its sides, and the game in its column.
    ScreenFramer framer_;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    int refreshRate_ = 60;
};

}  // namespace vimble
