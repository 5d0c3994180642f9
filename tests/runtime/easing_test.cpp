// Easing curves at known points, from the closed forms of the usual Penner curves.
#include "runtime/motion/Easing.hpp"

#include <gtest/gtest.h>

namespace vimble {
namespace {

struct EaseCase {
    Ease curve;
    double atQuarter, atHalf, atThreeQuarters;
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << easeName(c.curve);
}

class EaseAtKnownPoints : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseAtKnownPoints, MatchesTheClosedForm) {
    const EaseCase& c = GetParam();
    EXPECT_DOUBLE_EQ(ease(c.curve, 0.0), 0.0);
    EXPECT_NEAR(ease(c.curve, 0.25), c.atQuarter, 1e-6);
    EXPECT_NEAR(ease(c.curve, 0.5), c.atHalf, 1e-6);
    EXPECT_NEAR(ease(c.curve, 0.75), c.atThreeQuarters, 1e-6);
    EXPECT_DOUBLE_EQ(ease(c.curve, 1.0), 1.0);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseAtKnownPoints,
                         ::testing::Values(EaseCase{Ease::Linear, 0.25, 0.5, 0.75},
                                           EaseCase{Ease::QuadIn, 0.0625, 0.25, 0.5625},
                                           EaseCase{Ease::QuadOut, 0.4375, 0.75, 0.9375},
                                           EaseCase{Ease::QuadInOut, 0.125, 0.5, 0.875},
                                           EaseCase{Ease::CubicIn, 0.015625, 0.125, 0.421875},
                                           EaseCase{Ease::CubicOut, 0.578125, 0.875, 0.984375},
                                           EaseCase{Ease::CubicInOut, 0.0625, 0.5, 0.9375},
                                           EaseCase{Ease::QuartIn, 0.00390625, 0.0625, 0.31640625},
                                           EaseCase{Ease::QuartOut, 0.68359375, 0.9375, 0.99609375},
                                           EaseCase{Ease::QuartInOut, 0.03125, 0.5, 0.96875},
                                           // Back dips below 0 going in and overshoots 1 coming out.
                                           EaseCase{Ease::BackIn, -0.064137, -0.087698, 0.182590},
                                           EaseCase{Ease::BackOut, 0.817410, 1.087697, 1.064137},
                                           EaseCase{Ease::BounceIn, 0.02734375, 0.234375, 0.52734375},
                                           EaseCase{Ease::BounceOut, 0.47265625, 0.765625, 0.97265625},
                                           // Elastic swings past the end value before settling.
                                           EaseCase{Ease::ElasticIn, -0.005524, -0.015625, 0.088388},
                                           EaseCase{Ease::ElasticOut, 0.911612, 1.015625, 1.005524}),
                         [](const auto& tc) { return std::string(easeName(tc.param.curve)); });

// Progress outside [0, 1] (a late frame, a zero-length tween) must land on the ends, not swing on.
TEST(Ease, ClampsProgressOutsideTheUnitRange) {
    for (Ease curve : {Ease::BackOut, Ease::ElasticOut, Ease::BounceOut, Ease::QuartIn}) {
        EXPECT_DOUBLE_EQ(ease(curve, -0.5), 0.0) << easeName(curve);
        EXPECT_DOUBLE_EQ(ease(curve, 1.5), 1.0) << easeName(curve);
    }
}

}  // namespace
}  // namespace vimble
