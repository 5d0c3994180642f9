// The easing table. Back and elastic use the usual constants (overshoot 1.70158, period 0.3).
#include "runtime/motion/Easing.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace vimble {

namespace {

constexpr double kBack = 1.70158;

double bounceOut(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5 / d, n * t * t + 0.75;
    if (t < 2.5 / d) return t -= 2.25 / d, n * t * t + 0.9375;
    return t -= 2.625 / d, n * t * t + 0.984375;
}

double elasticOut(double t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    constexpr double period = 0.3;
    return std::pow(2, -10 * t) * std::sin((t - period / 4) * (2 * std::numbers::pi) / period) + 1;
}

struct Curve {
    std::string_view name;
    double (*fn)(double);
};

// Indexed by Ease.
constexpr std::array<Curve, 16> kCurves{{
    {"linear", [](double t) { return t; }},
    {"quadIn", [](double t) { return t * t; }},
    {"quadOut", [](double t) { return 1 - (1 - t) * (1 - t); }},
    {"quadInOut", [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
    {"cubicIn", [](double t) { return t * t * t; }},
    {"cubicOut", [](double t) { return 1 - std::pow(1 - t, 3); }},
    {"cubicInOut", [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3); }},
    {"quartIn", [](double t) { return t * t * t * t; }},
    {"quartOut", [](double t) { return 1 - std::pow(1 - t, 4); }},
    {"quartInOut", [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(1 - t, 4); }},
    {"backIn", [](double t) { return t * t * ((kBack + 1) * t - kBack); }},
    {"backOut",
     [](double t) {
         double u = t - 1;
         return u * u * ((kBack + 1) * u + kBack) + 1;
     }},
    {"bounceIn", [](double t) { return 1 - bounceOut(1 - t); }},
    {"bounceOut", bounceOut},
    {"elasticIn", [](double t) { return 1 - elasticOut(1 - t); }},
    {"elasticOut", elasticOut},
}};

}  // namespace

double ease(Ease curve, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return kCurves[static_cast<size_t>(curve)].fn(t);
}

std::string_view easeName(Ease curve) {
    return kCurves[static_cast<size_t>(curve)].name;
}

}  // namespace vimble
