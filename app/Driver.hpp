// The automation driver: the game worked by JSON commands, one answer each, on the headless backend
// (vimble-drive) or in the real window (vimble --control).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/DriverBackend.hpp"
#include "game/GAME_root.hpp"
#include "runtime/extensions/SimulatedDevice.hpp"

namespace vimble {

class Driver {
public:
    // Longest "advance" in one command, so a typo cannot spin the driver for days of frames.
    static constexpr std::int64_t kMaxAdvanceMs = 24LL * 60 * 60 * 1000;
    // Longest wall-time wait of one "settle" for the requests in flight.
    static constexpr std::int64_t kMaxSettleMs = 60 * 1000;

    // Loads the shipped fonts, and the shipped art unless the config brings its own, gives the game
    // its platform's extensions (a phone's are simulated and scripted by commands), puts GAME_root
    // on the stage and launches the game. Throws ArtError or RenderError naming a broken file.
    // Screenshots go through writeFrame when one is given.
    explicit Driver(RuntimeConfig config, FrameWriter writeFrame = {});
    // Works a game that is already running on another backend (the window).
    Driver(DriverBackend& backend, GAME_root& root);

    // One command line in, one answer line out (no newline). Never throws.
    std::string handleLine(const std::string& line);
    // One parsed command; the answer always has "ok". Never throws.
    nlohmann::json handle(const nlohmann::json& command);
    // Every command's name, in the order --help lists them.
    static std::vector<std::string> commandNames();
    // Set by "quit": the caller flushes the answer and ends the process.
    bool quitRequested() const { return quit_; }

    GAME_root& root() { return root_; }
    // The headless backend of a driver made from a RuntimeConfig.
    HeadlessBackend& backend() { return headless_->headless(); }

private:
    using Command = nlohmann::json (Driver::*)(const nlohmann::json&);
    struct CommandEntry {
        const char* name;
        Command run;
    };
    static const CommandEntry kCommands[];

    nlohmann::json advance(const nlohmann::json& c);
    nlohmann::json press(const nlohmann::json& c) { return pointer(c, PointerAction::Press); }
    nlohmann::json move(const nlohmann::json& c) { return pointer(c, PointerAction::Move); }
    nlohmann::json release(const nlohmann::json& c) { return pointer(c, PointerAction::Release); }
    nlohmann::json pointer(const nlohmann::json& c, PointerAction action);
    nlohmann::json key(const nlohmann::json& c);
    nlohmann::json tap(const nlohmann::json& c);
    nlohmann::json state(const nlohmann::json& c);
    nlohmann::json stats(const nlohmann::json& c);
    nlohmann::json element(const nlohmann::json& c);
    nlohmann::json events(const nlohmann::json& c);
    nlohmann::json stores(const nlohmann::json& c);
    nlohmann::json resize(const nlohmann::json& c);
    nlohmann::json activate(const nlohmann::json& c);
    nlohmann::json deactivate(const nlohmann::json& c);
    nlohmann::json networkChange(const nlohmann::json& c);
    nlohmann::json settleRequests(const nlohmann::json& c);
    nlohmann::json screenshot(const nlohmann::json& c);
    nlohmann::json quit(const nlohmann::json& c);
    // The simulated phone's extensions, answered by script.
    nlohmann::json adAvailable(const nlohmann::json& c);
    nlohmann::json adEvent(const nlohmann::json& c);
    nlohmann::json billingInit(const nlohmann::json& c);
    nlohmann::json paymentResult(const nlohmann::json& c);
    nlohmann::json shareResult(const nlohmann::json& c);
    SimulatedDevice& simulatedDevice();

    Element& elementAt(const nlohmann::json& c);
    // Runs the "when first shown" set-ups and the sweep that a handler outside a frame left behind.
    void settle();

    // Owned when the driver runs the game headless; it measures text and finds links as the window does.
    std::unique_ptr<HeadlessDriverBackend> headless_;
    DriverBackend& backend_;
    GAME_root& root_;
    bool quit_ = false;
};

}  // namespace vimble
