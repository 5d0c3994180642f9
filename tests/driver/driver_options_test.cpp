// The driver's command line: good options and the messages for bad ones.
#include <gtest/gtest.h>

#include <vector>

#include "app/DriverOptions.hpp"

namespace vimble {
namespace {

TEST(DriverOptions, DefaultsAreADesktopPhoneOfTheDesignSizeOnAFixedDate) {
    ParsedOptions p = parseDriverOptions({});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.platform, "WIN-desktop");
    EXPECT_EQ(p.options.stageWidth, 640);
    EXPECT_EQ(p.options.stageHeight, 1136);
    EXPECT_EQ(p.options.startDateMs, kDefaultStartDateMs);
    EXPECT_FALSE(p.options.dataDir.has_value());
    EXPECT_FALSE(p.options.settings.has_value());
}

TEST(DriverOptions, EveryOptionIsRead) {
    ParsedOptions p =
        parseDriverOptions({"--platform", "AND", "--stage", "360x780", "--seed", "18446744073709551615",
                            "--data-dir", "/tmp/d", "--start-date", "0", "--settings", "s.json"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.platform, "AND-device");
    EXPECT_EQ(p.options.stageWidth, 360);
    EXPECT_EQ(p.options.stageHeight, 780);
    EXPECT_EQ(p.options.seed, 18446744073709551615ULL);
    EXPECT_EQ(*p.options.dataDir, "/tmp/d");
    EXPECT_EQ(p.options.startDateMs, 0);
    EXPECT_EQ(*p.options.settings, "s.json");
    EXPECT_EQ(parseDriverOptions({"--platform", "IOS"}).options.platform.substr(0, 3), "IOS");
}

TEST(DriverOptions, BadOptionsSayWhatWasWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{"--fast"}, "unknown option \"--fast\""},
        {{"state"}, "unknown option \"state\""},
        {{"--seed"}, "option --seed needs a value"},
        {{"--platform", "win"}, "--platform must be AND, IOS or WIN, not \"win\""},
        {{"--platform", "LINUX"}, "--platform must be AND, IOS or WIN"},
        {{"--stage", "360"}, "--stage must be WIDTHxHEIGHT"},
        {{"--stage", "0x780"}, "--stage must be WIDTHxHEIGHT"},
        {{"--stage", "360x780x2"}, "--stage must be WIDTHxHEIGHT"},
        {{"--stage", "-360x780"}, "--stage must be WIDTHxHEIGHT"},
        {{"--stage", "9000x780"}, "each from 1 to 8192"},
        {{"--seed", "-1"}, "--seed must be a whole number"},
        {{"--seed", "12abc"}, "--seed must be a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed must be a whole number"},
        {{"--start-date", "yesterday"}, "--start-date must be a date in whole ms"},
        {{"--start-date", "-1"}, "--start-date must be a date in whole ms"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--settings", ""}, "--settings needs a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::string error = parseDriverOptions(c.args).error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vimble
