// What the driver's commands work on: the game on the headless backend, or in the real window.
#pragma once

#include <filesystem>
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

// The headless backend, with its virtual clock, as the driver sees it.
class HeadlessDriverBackend : public DriverBackend {
public:
    explicit HeadlessDriverBackend(RuntimeConfig config) : backend_(std::move(config)) {}
    HeadlessBackend& headless() { return backend_; }
    Runtime& runtime() override { return backend_.runtime(); }
    Ms now() const override { return backend_.now(); }
    Ms advance(Ms ms) override { return backend_.advance(ms); }
    void step() override { backend_.step(); }
    std::vector<nlohmann::json> takeEvents() override { return backend_.platform().takeEvents(); }
    size_t takeDroppedEvents() override { return backend_.platform().takeDroppedEvents(); }
    std::string screenshot(const std::filesystem::path& file) override { return backend_.screenshot(file); }

private:
    HeadlessBackend backend_;
};

}  // namespace vimble
