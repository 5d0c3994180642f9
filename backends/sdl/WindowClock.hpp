// The game's clock in the window: wall time since the start, less the time spent suspended.
#pragma once

#include <cstdint>

#include "runtime/device/Device.hpp"

namespace vimble {

// While the game is suspended (minimised, hidden, unfocused) its clock stands still; on return it
// goes on from where it stood instead of jumping over the time away.
class WindowClock {
public:
    explicit WindowClock(std::uint64_t startWallMs) : start_(startWallMs) {}
    // The game's time at this wall time; the moment of suspending while suspended.
    Ms gameTime(std::uint64_t wallMs) const;
    bool suspended() const { return suspended_; }
    void suspend(std::uint64_t wallMs);
    // Returns how long the game was suspended.
    Ms resume(std::uint64_t wallMs);

private:
    std::uint64_t start_;
    std::uint64_t away_ = 0;  // wall ms spent suspended before the current suspension
    std::uint64_t suspendedAt_ = 0;
    bool suspended_ = false;
};

}  // namespace vimble
