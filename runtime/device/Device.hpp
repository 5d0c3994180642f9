// What the game may ask of the device: the one clock, the one random source, and runtime facts.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vimble {

using Ms = std::chrono::milliseconds;

// The only clock. The backend advances it; nothing in the game reads wall time.
class Clock {
public:
    explicit Clock(std::int64_t startDateMs = 0) : startDateMs_(startDateMs) {}
    Ms elapsed() const { return elapsed_; }
    void advanceTo(Ms t) {
        if (t > elapsed_) elapsed_ = t;
    }
    // Time the app spent suspended: the date moves on with the world, the game's clock does not.
    void moveDateOn(Ms suspended) { startDateMs_ += suspended.count(); }
    // "now" as a date: ms since 1970-01-01 UTC.
    std::int64_t nowDateMs() const { return startDateMs_ + elapsed_.count(); }
    std::int64_t startDateMs() const { return startDateMs_; }

private:
    std::int64_t startDateMs_;
    Ms elapsed_{0};
};

// Seeded uniform source; the same seed gives the same game on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : state_(seed) {}
    // Uniform in [0, 1).
    double next();
    void reseed(std::uint64_t seed) { state_ = seed; }

private:
    std::uint64_t state_;
};

struct DeviceInfo {
    std::string platform = "WIN";  // begins with "AND", "IOS" or "WIN"
    std::string capabilities;      // a summary of the runtime, for analytics and debugging
    std::string locale = "en_US";  // language and region in effect
};

}  // namespace vimble
