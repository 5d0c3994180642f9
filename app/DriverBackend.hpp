// What the driver's commands work on: the game on the headless backend, or in the real window.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/core/Runtime.hpp"

namespace vimble {

class DriverBackend {
public:
    virtual ~DriverBackend() = default;
    virtual Runtime& runtime() = 0;
    virtual Ms now() const = 0;
    // Why this backend cannot run a command (the window keeps its own clock), or nothing.
    virtual std::optional<std::string> refusal(std::string_view /*command*/) const { return std::nullopt; }
    // Runs whole frames until at least ms have passed; returns the clock afterwards.
    virtual Ms advance(Ms ms) = 0;
    // Runs exactly one frame.
    virtual void step() = 0;
    // What the game did since the last call (sounds, links, requests), oldest first.
    virtual std::vector<nlohmann::json> takeEvents() = 0;
    // Older events let go since the last call because nobody took them (a bounded log).
    virtual size_t takeDroppedEvents() { return 0; }
    // Writes the current frame as a PNG; "" or what went wrong.
    virtual std::string screenshot(const std::filesystem::path& file) = 0;
    // What `state` tells of the backend itself under "window", or nothing.
    virtual std::optional<nlohmann::json> facts() const { return std::nullopt; }
};

// Where a screenshot's frame goes instead of a PNG file (the browser's canvas); "" or what went wrong.
using FrameWriter = std::function<std::string(const Bitmap& frame, const std::filesystem::path& file)>;

// The headless backend, with its virtual clock, as the driver sees it.
class HeadlessDriverBackend : public DriverBackend {
public:
    explicit HeadlessDriverBackend(RuntimeConfig config, FrameWriter writeFrame = {})
        : backend_(std::move(config)), writeFrame_(std::move(writeFrame)) {}
    HeadlessBackend& headless() { return backend_; }
    Runtime& runtime() override { return backend_.runtime(); }
    Ms now() const override { return backend_.now(); }
    Ms advance(Ms ms) override { return backend_.advance(ms); }
    void step() override { backend_.step(); }
    std::vector<nlohmann::json> takeEvents() override { return backend_.platform().takeEvents(); }
    size_t takeDroppedEvents() override { return backend_.platform().takeDroppedEvents(); }
    std::string screenshot(const std::filesystem::path& file) override {
        return writeFrame_ ? writeFrame_(backend_.drawFrame(), file) : backend_.screenshot(file);
    }

private:
    HeadlessBackend backend_;
    FrameWriter writeFrame_;
};

}  // namespace vimble
