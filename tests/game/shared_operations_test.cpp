// Random draws, the thousands formatter, time spans, platform names and player identifiers.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "GameHarness.hpp"
#include "backends/headless/HeadlessBackend.hpp"
#include "data/GUID.hpp"
#include "runtime/device/Sha1.hpp"
#include "game/GAME_root.hpp"

namespace vimble {
namespace {

struct RandomCase {
    double min, max;
    double lowest, highest;  // every draw lies in [lowest, highest] and is whole
};

TEST(SharedOperations, RandomRangeInclusiveBounds) {
    const RandomCase cases[] = {
        {3, 3, 3, 3}, {5, 4, 5, 5}, {5, 2, 3, 5}, {1, 9, 1, 9}, {0, 1920, 0, 1920},
    };
    testing::GameHarness game({.launch = false});
    GAME_root& root = game.root();
    for (const RandomCase& c : cases) {
        std::set<double> seen;
        for (int i = 0; i < 2000; ++i) {
            double v = root.randomRange_inclusive(c.min, c.max);
            ASSERT_EQ(v, std::floor(v)) << c.min << ".." << c.max;
            ASSERT_GE(v, c.lowest) << c.min << ".." << c.max;
            ASSERT_LE(v, c.highest) << c.min << ".." << c.max;
            seen.insert(v);
        }
        if (c.min == 1 && c.max == 9) {
            EXPECT_EQ(seen.size(), 9u) << "1..9 gives every digit";
        }
        if (c.min == 5 && c.max == 2) {
            // min itself only comes when the draw is exactly 0.
            EXPECT_TRUE(seen.count(3) && seen.count(4));
        }
    }
}

TEST(SharedOperations, NumberFormatter) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},     {999, "999"},           {1000, "1,000"}, {1250, "1,250"},       {2520, "2,520"},
        {20.9, "20"}, {1234567, "1,234,567"}, {-123, "-123"},  {-123456, "-123,456"}, {-1234, "-1,234"},
    };
    for (auto [value, shown] : cases) EXPECT_EQ(GAME_root::Number_formatter(value, 0, 1), shown) << value;
}

TEST(SharedOperations, TimespanRoundsHalvesUp) {
    const std::pair<Date, std::int32_t> cases[] = {{1499, 1},   {1500, 2},   {-1500, -1},
                                                   {-1501, -2}, {90400, 90}, {90500, 91}};
    for (auto [ms, seconds] : cases)
        EXPECT_EQ(GAME_root::TIMESPAN_CALCULATOR(1000000, 1000000 + ms), seconds) << ms;
}

TEST(SharedOperations, IntegerStoresTruncateAndWrap) {
    const std::pair<double, std::int32_t> cases[] = {
        {2.9, 2}, {-2.9, -2}, {2147483648.0, -2147483648}, {4294967297.0, 1}, {std::nan(""), 0},
    };
    for (auto [real, integer] : cases) EXPECT_EQ(toInteger(real), integer) << real;
}

TEST(SharedOperations, PlatformNameAndTests) {
    struct Case {
        const char* platform;
        const char* os;
        bool android, ios, win;
    };
    const Case cases[] = {
        {"AND-phone", "Android", true, false, false},
        {"IOS-phone", "IOS", false, true, false},
        {"WIN-desktop", "Web", false, false, true},
        {"LNX", "-", false, false, false},
    };
    for (const Case& c : cases) {
        testing::GameHarness game({.platform = c.platform});
        GAME_root& root = game.root();
        EXPECT_EQ(root.GLB_OS, c.os) << c.platform;
        EXPECT_EQ(root.isAND(), c.android) << c.platform;
        EXPECT_EQ(root.isIOS(), c.ios) << c.platform;
        EXPECT_EQ(root.isWin(), c.win) << c.platform;
    }
}

TEST(PlayerIdentifier, FormAndUniqueness) {
    HeadlessBackend backend({});
    GUID guid;
    const std::regex form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    std::set<std::string> made;
    // Same millisecond every time: only the counter and the random number tell them apart.
    for (int i = 0; i < 50; ++i) {
        std::string id = guid.create(backend.runtime());
        ASSERT_EQ(id.size(), 36u);
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        made.insert(id);
    }
    EXPECT_EQ(made.size(), 50u);
}

TEST(PlayerIdentifier, DigestOfTheInputText) {
    RuntimeConfig config;
    config.startDateMs = 1700000000000;
    config.device.capabilities = "os=Linux&screen=640x1136";
    HeadlessBackend backend(config);
    GUID guid;
    std::string text = guid.input(backend.runtime());
    EXPECT_EQ(text.rfind("1700000000000os=Linux&screen=640x1136", 0), 0u) << text;
    EXPECT_EQ(text.back(), '0') << "the first identifier uses counter 0";
    EXPECT_NE(text.find("e+30"), std::string::npos) << "the random part is in exponent form: " << text;
    // The known SHA-1 of "abc" pins the digest and its upper-case hex.
    EXPECT_EQ(sha1HexUpper("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

}  // namespace
}  // namespace vimble
