// What the simulated extensions of one device share: the runtime, the answers on their way to the
// game, and (in interactive mode) the device's own screens above the game.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/device/Device.hpp"
#include "runtime/extensions/SystemOverlay.hpp"

namespace vimble {

class Runtime;

// Scripted: nothing reaches the game until a driver command or a test says so. Interactive: the
// device answers by itself, through screens the player presses in the window.
enum class SimulationMode { Scripted, Interactive };

class DeviceContext {
public:
    DeviceContext(Runtime& runtime, SimulationMode mode);

    Runtime& runtime() { return runtime_; }
    bool interactive() const { return overlay_.has_value(); }
    // Interactive mode only.
    SystemOverlay& overlay() { return *overlay_; }
    const SystemOverlay* shownOverlay() const { return overlay_ ? &*overlay_ : nullptr; }

    // Hands `answer` to the game in the extension phase of a later frame, at least `delay` from
    // now: never inside the call that posts it.
    void post(std::function<void()> answer, Ms delay = Ms{0});
    // The extension phase: the video's countdown, then every answer due that was posted before this
    // call, by due time and then in the order posted. Answers posted meanwhile wait for the next frame.
    void deliver();
    size_t pending() const { return answers_.size(); }

private:
    struct Answer {
        Ms due;
        std::uint64_t order;
        std::function<void()> run;
    };

    Runtime& runtime_;
    std::optional<SystemOverlay> overlay_;
    std::vector<Answer> answers_;
    std::uint64_t posted_ = 0;
};

}  // namespace vimble
