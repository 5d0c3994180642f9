// Operations many screens share: platform tests, random draws, the thousands formatter, time spans.
#include <cmath>

#include "shell/Shell.hpp"

namespace vimble {

namespace {
bool platformStartsWith(const Runtime& rt, const char* prefix) {
    return rt.device().platform.rfind(prefix, 0) == 0;
}
}  // namespace

bool Shell::isAND() const {
    return platformStartsWith(runtime(), "AND");
}
bool Shell::isIOS() const {
    return platformStartsWith(runtime(), "IOS");
}
bool Shell::isWin() const {
    return platformStartsWith(runtime(), "WIN");
}

double Shell::randomRange_inclusive(double min, double max) {
    double u = runtime().random().next();
    return std::floor(u * (max - min + 1)) + min;
}

double Shell::randomRange(double min, double max) {
    return randomRange_inclusive(min, max);
}

std::string Shell::Number_formatter(double value, int /*decimals*/, int divisor) {
    double v = value / (divisor == 0 ? 1 : divisor);
    const auto whole = static_cast<long long>(std::trunc(v));
    // The sign stays in front of the groups: -1234 shows as -1,234.
    std::string sign = whole < 0 ? "-" : "";
    std::string head = std::to_string(whole < 0 ? -whole : whole);
    std::string tail;
    while (head.size() > 3) {
        tail = "," + head.substr(head.size() - 3) + tail;
        head.erase(head.size() - 3);
    }
    return sign + head + tail;
}

std::int32_t Shell::TIMESPAN_CALCULATOR(Date from, Date to) {
    // Halves round toward positive infinity: floor(x + 0.5).
    return toInteger(std::floor(double(to - from) / 1000.0 + 0.5));
}

}  // namespace vimble
