// Collects how long the frames' stages took, for the figures printed with --time-draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vimble {

class DrawTimer {
public:
    void add(double buildMs, double drawMs, double presentMs);
    // Median and 95th percentile of each stage, one line.
    std::string summary() const;

private:
    std::vector<double> build_, draw_, present_;
};

}  // namespace vimble
