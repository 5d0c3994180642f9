// A simulated phone's extensions wired to one queue of answers and one overlay.
#include "runtime/extensions/SimulatedDevice.hpp"

namespace vimble {

SimulatedDevice::SimulatedDevice(Runtime& runtime, const ExtensionConfig& config)
    : device_(runtime, config.mode),
      advertising_(device_),
      billing_(device_, config.storeCurrency, config.storeLedger),
      social_(device_) {}

bool SimulatedDevice::takePointer(PointerAction action, Point p) {
    return device_.interactive() && device_.overlay().takePointer(action, p);
}

bool SimulatedDevice::takeKey(Key key) {
    return device_.interactive() && device_.overlay().takeKey(key);
}

}  // namespace vimble
