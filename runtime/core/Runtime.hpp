// The runtime the game runs on: stage, motion, input, HTTP, clock, randomness, device facts,
// platform services and extensions, and the one place where the order of a frame is written down.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <variant>

#include "runtime/core/Platform.hpp"
#include "runtime/core/Settings.hpp"
#include "runtime/device/Device.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/extensions/Extensions.hpp"
#include "runtime/input/PointerInput.hpp"
#include "runtime/input/ScreenPointer.hpp"
#include "runtime/motion/Motion.hpp"
#include "runtime/net/HttpClient.hpp"
#include "runtime/storage/PrivateFiles.hpp"
#include "runtime/storage/StoreDatabase.hpp"

namespace vimble {

class ArtLibrary;

struct RuntimeConfig {
    int stageWidth = 640;
    int stageHeight = 1136;
    // The size above is the screen's (a window's, the driver's): one wider than the design frame's
    // shape shows the stage as its centred column (StageFrame::fit). Off, the stage is that size.
    bool framedOnScreen = false;
    std::uint64_t seed = 1;
    std::int64_t startDateMs = 0;
    DeviceInfo device;
    std::filesystem::path dataDir;  // the private storage folder
    // How the game's own files reach the disk: the system's calls when null; a test's lives longer
    // than the runtime.
    FileCalls* fileCalls = nullptr;
    Settings settings;
    // The element art ("editor library"), loaded and checked by the entry point.
    std::shared_ptr<const ArtLibrary> art;
    // Tests shorten these to see a time-out quickly.
    HttpTimeouts httpTimeouts;
    // Advertising, billing and social: absent unless the entry point asks for a simulated phone's.
    ExtensionConfig extensions;
    // Every request fails at once instead of going out: a run that must not depend on the network.
    bool offline = false;
};

enum class AppNotice { Activate, Deactivate, NetworkChange };

class Runtime {
public:
    Runtime(RuntimeConfig config, Platform& platform);
    // Shuts the network down first: no request's callback runs while the stage and the game on it
    // are torn down.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Stage& stage() { return stage_; }
    Motion& motion() { return motion_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    PointerInput& input() { return input_; }
    // Asynchronous HTTP; every request is recorded on the platform's event log when it ends.
    HttpClient& http() { return http_; }
    Platform& platform() { return platform_; }
    const DeviceInfo& device() const { return config_.device; }
    const Settings& settings() const { return config_.settings; }
    const std::filesystem::path& dataDir() const { return config_.dataDir; }
    // Throws when no art library was given: the game cannot build elements without one.
    const ArtLibrary& art() const;
    // The named local stores, opened in the private storage folder on first use. Opening never
    // fails: a damaged file is moved aside and an unwritable folder keeps the stores in memory.
    StoreDatabase& stores();
    // Files in the private storage folder.
    const PrivateFiles& files() const { return files_; }
    // The platform's extensions. Their answers and events reach the game in the frame's extension
    // phase, never inside the call that caused them.
    AdvertisingExtension& advertising() { return extensions_->advertising(); }
    BillingExtension& billing() { return extensions_->billing(); }
    SocialExtension& social() { return extensions_->social(); }
    Extensions& extensions() { return *extensions_; }
    // One clear line about a problem the player need not see (standard error in every build).
    void reportProblem(const std::string& message) const;
    // Opens a web page in the player's browser: only http:// and https:// addresses go to the opener
    // (as an argument, never through a shell); anything else is refused and reported.
    bool openLink(const std::string& url);
    Ms now() const { return clock_.elapsed(); }

    // Application notifications (activation, deactivation), keyed like element listeners.
    bool addAppListener(AppNotice notice, std::string key, std::function<void()> fn);
    void removeAppListener(AppNotice notice, const std::string& key);
    // Now, between frames (the driver, tests); the window queues its notices for the next frame.
    void notifyApp(AppNotice notice);
    void queueAppNotice(AppNotice notice) { pending_.emplace_back(notice); }
    size_t appListenerCount() const { return appListeners_.size(); }

    // The screen changed size: the stage takes it whole, or its column when framed on screen. Now,
    // or queued in the input queue, so a pointer event that came after the resize meets the new size.
    void resizeScreen(int width, int height);
    void queueScreenResize(int width, int height) { pending_.emplace_back(PendingResize{width, height}); }

    // Pointer events in stage pixels: queued ones are handled in the next frame's input phase,
    // pointerNow handles one at once. The device's own screens, when shown, see each pointer event
    // and key before the game does.
    void queuePointer(PointerAction action, Point p) { pending_.emplace_back(PendingPointer{action, p}); }
    void pointerNow(PointerAction action, Point p);
    // The same from the backend (the window, the driver's commands), in screen pixels: a press
    // beside a framed stage, and what follows it to its release, reaches nothing (ScreenPointer).
    // A queued one is placed on the stage when it is handled, by the screen size of that moment.
    void queueScreenPointer(PointerAction action, Point screen) {
        pending_.emplace_back(PendingScreenPointer{action, screen});
    }
    void screenPointerNow(PointerAction action, Point screen);
    // Key presses, in the same input queue as the pointer so their order is kept: each raises
    // KeyDown on the stage.
    void queueKey(Key key) { pending_.emplace_back(key); }
    void keyNow(Key key);

    // One frame at clock time `now`, in this order:
    //   0. the sound's end notifications (the music's end runs the game's callback)
    //   1. finished requests: the callbacks of the HTTP answers and failures that came in since the
    //      last frame, in the order they finished
    //   2. extension answers and events that are due (those sent since the last frame's phase)
    //   3. queued input events in the order they came: pointer and keys (the device's own screens
    //      first), screen resizes and app notices
    //   4. per-frame listeners (EnterFrame on the stage)
    //   5. repeating timers
    //   6. tweens, then delayed calls
    //   7. the deferred "when first shown" set-ups, then the sweep of detached elements
    // Each phase is followed by the set-ups it caused, so a set-up always runs after the handler
    // that built its element has returned. The backend draws after this returns.
    void frame(Ms now);
    // Runs the pending "when first shown" set-ups and sweeps detached elements. Call it after
    // handling anything outside a frame (the launch, a driver command).
    void settle();

private:
    struct PendingPointer {
        PointerAction action;
        Point p;
    };
    struct PendingScreenPointer {
        PointerAction action;
        Point screen;
    };
    struct PendingResize {
        int width, height;
    };
    using PendingInput = std::variant<PendingPointer, PendingScreenPointer, Key, PendingResize, AppNotice>;

    void dispatchKey(Key key);
    void dispatchApp(AppNotice notice);
    void handle(const PendingInput& input);

    RuntimeConfig config_;
    Platform& platform_;
    Clock clock_;
    Random random_;
    // Motion and HTTP outlive the stage, so elements may cancel their calls and requests as they go.
    Motion motion_;
    HttpClient http_;
    Stage stage_;
    PointerInput input_;
    ScreenPointer screenPointer_;
    std::deque<PendingInput> pending_;
    PrivateFiles files_;
    std::unique_ptr<StoreDatabase> stores_;
    struct AppListener {
        AppNotice notice;
        std::string key;
        std::function<void()> fn;
    };
    std::vector<AppListener> appListeners_;
    // Last, so it goes first: no answer can reach the game once the runtime is being taken down.
    std::unique_ptr<Extensions> extensions_;
};

}  // namespace vimble
