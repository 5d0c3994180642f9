// The platform extensions the game reaches through the runtime: advertising, billing and social,
// absent on the desktop build and simulated for a phone build.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/Geometry.hpp"
#include "runtime/extensions/AdvertisingExtension.hpp"
#include "runtime/extensions/BillingExtension.hpp"
#include "runtime/extensions/DeviceContext.hpp"
#include "runtime/extensions/SocialExtension.hpp"
#include "runtime/input/Keys.hpp"
#include "runtime/input/PointerInput.hpp"

namespace vimble {

class Runtime;
class SimulatedDevice;
class SystemOverlay;

enum class ExtensionKind { Absent, Simulated };

struct ExtensionConfig {
    ExtensionKind kind = ExtensionKind::Absent;
    SimulationMode mode = SimulationMode::Scripted;
    std::string storeCurrency = "EUR";  // what the simulated store prices its products in
    // Where the simulated store keeps the purchases not consumed yet; none: in memory only.
    std::optional<std::filesystem::path> storeLedger;
};

// Absent on "WIN..." platforms, simulated on "AND..." and "IOS..." ones.
ExtensionConfig extensionsFor(const std::string& platform, SimulationMode mode,
                              std::string storeCurrency = "EUR");

class Extensions {
public:
    virtual ~Extensions() = default;
    virtual AdvertisingExtension& advertising() = 0;
    virtual BillingExtension& billing() = 0;
    virtual SocialExtension& social() = 0;

    // The frame's extension phase: answers and events that are due reach the game.
    virtual void deliver() {}
    // A pointer event or a key reaches the device's own screens before the game; true when they took it.
    virtual bool takePointer(PointerAction, Point) { return false; }
    virtual bool takeKey(Key) { return false; }
    // What the window draws above the game, or null.
    virtual const SystemOverlay* overlay() const { return nullptr; }
    // The simulated device, for scripts (the driver, tests); null when the extensions are absent.
    virtual SimulatedDevice* simulated() { return nullptr; }
};

std::unique_ptr<Extensions> makeExtensions(const ExtensionConfig& config, Runtime& runtime);

}  // namespace vimble
