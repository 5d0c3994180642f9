// Choosing the extensions: absent or simulated, by platform.
#include "runtime/extensions/Extensions.hpp"

#include "runtime/extensions/AbsentExtensions.hpp"
#include "runtime/extensions/SimulatedDevice.hpp"

namespace vimble {

ExtensionConfig extensionsFor(const std::string& platform, SimulationMode mode, std::string storeCurrency) {
    bool phone = platform.starts_with("AND") || platform.starts_with("IOS");
    return {phone ? ExtensionKind::Simulated : ExtensionKind::Absent, mode, std::move(storeCurrency)};
}

std::unique_ptr<Extensions> makeExtensions(const ExtensionConfig& config, Runtime& runtime) {
    if (config.kind == ExtensionKind::Simulated) return std::make_unique<SimulatedDevice>(runtime, config);
    return std::make_unique<AbsentExtensions>(runtime);
}

}  // namespace vimble
