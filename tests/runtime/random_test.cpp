// The seeded random source: the same seed gives the same game, every draw lies in [0, 1).
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/device/Device.hpp"

namespace vimble {
namespace {

std::vector<double> draws(Random& r, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}

TEST(Random, SameSeedSameSequenceAndReseedStartsItAgain) {
    for (std::uint64_t seed : {0ull, 1ull, 42ull, 0xFFFFFFFFFFFFFFFFull}) {
        Random a(seed), b(seed);
        std::vector<double> first = draws(a, 100);
        EXPECT_EQ(first, draws(b, 100)) << "seed " << seed;
        a.reseed(seed);
        EXPECT_EQ(first, draws(a, 100)) << "seed " << seed;
    }
}

TEST(Random, DifferentSeedsGiveDifferentSequences) {
    Random a(1), b(2);
    EXPECT_NE(draws(a, 10), draws(b, 10));
}

TEST(Random, DrawsStayInTheHalfOpenUnitRangeAndSpreadOverIt) {
    Random r(7);
    int buckets[10] = {};
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        double u = r.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ++buckets[static_cast<int>(u * 10)];
    }
    for (int count : buckets) EXPECT_NEAR(count, n / 10, n / 100);
}

TEST(Random, RuntimeTakesItsSeedFromTheConfig) {
    RuntimeConfig config;
    config.seed = 1234;
    HeadlessBackend one(config), two(config);
    EXPECT_EQ(draws(one.runtime().random(), 20), draws(two.runtime().random(), 20));
}

}  // namespace
}  // namespace vimble
