// Wall time to game time, without the time away.
#include "backends/sdl/WindowClock.hpp"

namespace vimble {

Ms WindowClock::gameTime(std::uint64_t wallMs) const {
    const std::uint64_t at = suspended_ ? suspendedAt_ : wallMs;
    return Ms{static_cast<std::int64_t>(at - start_ - away_)};
}

void WindowClock::suspend(std::uint64_t wallMs) {
    if (suspended_) return;
    suspended_ = true;
    suspendedAt_ = wallMs;
}

Ms WindowClock::resume(std::uint64_t wallMs) {
    if (!suspended_) return Ms{0};
    suspended_ = false;
    const std::uint64_t away = wallMs - suspendedAt_;
    away_ += away;
    return Ms{static_cast<std::int64_t>(away)};
}

}  // namespace vimble
