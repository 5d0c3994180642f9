// Easing curves as pure functions of progress t in [0, 1], kept in one table.
#pragma once

#include <string_view>

namespace vimble {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    BackIn,
    BackOut,
    BounceIn,
    BounceOut,
    ElasticIn,
    ElasticOut,
};

// f(0) = 0 and f(1) = 1 for every curve; back and elastic overshoot in between.
double ease(Ease curve, double t);
std::string_view easeName(Ease curve);

}  // namespace vimble
