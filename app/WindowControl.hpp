// vimble --control: the driver's commands, read on standard input and answered on standard output,
// worked against the real window with the window's own clock.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "app/Driver.hpp"
#include "backends/render/Compositor.hpp"
#include "backends/sdl/SdlBackend.hpp"

namespace vimble {

// The window as the driver's commands see it. Time is the window's: "advance" is refused, and so
// are the commands whose events only the window system raises (resize, activate, deactivate).
class WindowDriverBackend : public DriverBackend {
public:
    WindowDriverBackend(SdlBackend& window, Runtime& runtime, SdlBackend::FrameBuilder build)
        : window_(window), runtime_(runtime), build_(std::move(build)) {}
    Runtime& runtime() override { return runtime_; }
    Ms now() const override { return runtime_.now(); }
    std::optional<std::string> refusal(std::string_view command) const override;
    Ms advance(Ms) override { return runtime_.now(); }
    void step() override { window_.frameNow(runtime_, build_); }
    std::vector<nlohmann::json> takeEvents() override { return window_.platform().takeEvents(); }
    std::string screenshot(const std::filesystem::path& file) override;
    std::optional<nlohmann::json> facts() const override;

private:
    SdlBackend& window_;
    Runtime& runtime_;
    SdlBackend::FrameBuilder build_;
    Compositor compositor_;
};

// Reads standard input on a thread of its own and hands each line to the window's loop, which
// answers it between frames, so commands never race the game.
class ControlChannel {
public:
    ControlChannel(SdlBackend& window, Driver& driver);
    // Answers the lines that came since the last call. The end of input closes the window as its
    // close button does; "quit" ends the process at once, as a killed app ends.
    void serve();

private:
    // Shared with the reader thread, which may outlive the channel while blocked on a read.
    struct Inbox {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };

    SdlBackend& window_;
    Driver& driver_;
    std::shared_ptr<Inbox> inbox_;
};

}  // namespace vimble
