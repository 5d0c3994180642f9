// Percentiles of the frame stages.
#include "backends/sdl/DrawTimer.hpp"

#include <algorithm>
#include <cstdio>

namespace vimble {

void DrawTimer::add(double buildMs, double drawMs, double presentMs) {
    build_.push_back(buildMs);
    draw_.push_back(drawMs);
    present_.push_back(presentMs);
}

std::string DrawTimer::summary() const {
    auto percentile = [](std::vector<double> v, double q) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
    };
    char line[256];
    std::snprintf(line, sizeof line,
                  "%zu frames, ms median/p95: build %.2f/%.2f, draw %.2f/%.2f, present %.2f/%.2f",
                  build_.size(), percentile(build_, 0.5), percentile(build_, 0.95), percentile(draw_, 0.5),
                  percentile(draw_, 0.95), percentile(present_, 0.5), percentile(present_, 0.95));
    return line;
}

}  // namespace vimble
