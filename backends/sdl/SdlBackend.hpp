// The desktop window: SDL2 video, input, lifecycle and network-change events, and the frame loop
// driven by wall time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "backends/render/OverlayPainter.hpp"
#include "backends/sdl/ActivityTracker.hpp"
#include "backends/sdl/DrawTimer.hpp"
#include "backends/sdl/MixerSound.hpp"
#include "backends/sdl/NetworkWatch.hpp"
#include "backends/sdl/PointerMapper.hpp"
#include "backends/sdl/Presenter.hpp"
#include "backends/sdl/SdlPlatform.hpp"

namespace vimble {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    int width = 540;  // window size, in the window system's units
    int height = 960;
    std::filesystem::path soundDir;
    std::filesystem::path fontsDir;  // for the simulated phone's own screens
    std::string presenter;           // "geometry", "composite", or "" to choose from the renderer
    bool logInput = false;           // print pointer events, resizes and app notices on stdout
    bool timeDraw = false;           // print frame stage timings on exit
};

class SdlBackend {
public:
    // Opens the window, its renderer and the sound. Throws WindowError or SoundError.
    explicit SdlBackend(const WindowOptions& options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Platform& platform() { return platform_; }
    // Facts for the runtime: stage size (the drawable size), device information, storage folder.
    RuntimeConfig runtimeConfig();

    // Builds a frame's draw list from the stage.
    using FrameBuilder = std::function<const DrawList&(Stage&)>;
    // Runs frames until the window closes or maxFrames have run (0: no limit). Returns the frames run.
    std::int64_t run(Runtime& runtime, const FrameBuilder& build, std::int64_t maxFrames);

    std::string_view presenterName() const { return presenter_->name(); }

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

    void choosePresenter(const std::string& wanted);
    // Handles one event between frames; false when the window is closing.
    bool handle(Runtime& runtime, const SDL_Event& event);
    void notify(Runtime& runtime, std::optional<AppNotice> notice, const char* why);
    void syncSizes(Runtime* runtime);
    void drawFrame(Runtime& runtime, const FrameBuilder& build);

    WindowOptions options_;
    SdlLibrary library_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    MixerSound sound_;
    SdlPlatform platform_;
    std::unique_ptr<Presenter> presenter_;
    ActivityTracker activity_;
    NetworkWatch network_;
    PointerMapper pointer_;
    DrawTimer timer_;
    // The simulated phone's own screens, drawn over the game.
    OverlayLayer overlay_;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    int refreshRate_ = 60;
};

}  // namespace vimble
