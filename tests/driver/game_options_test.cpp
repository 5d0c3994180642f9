// The desktop game's command line: every option, and one message for each mistake.
#include <gtest/gtest.h>

#include "app/GameOptions.hpp"

namespace vimble {
namespace {

TEST(GameOptions, ReadsEveryOption) {
    ParsedGameOptions p =
        parseGameOptions({"--stage", "360x780", "--frames", "60", "--screenshot", "a.png", "--presenter",
                          "composite", "--log-input", "--time-draw", "--control", "--settings",
                          "loopback.json", "--frame-trace", "t.jsonl"});
    ASSERT_EQ(p.error, "");
    const GameOptions& o = p.options;
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.height, 780);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.presenter, "composite");
    EXPECT_EQ(o.settings, "loopback.json");
    EXPECT_EQ(o.frameTrace, "t.jsonl");
    EXPECT_TRUE(o.logInput && o.timeDraw && o.control);
    EXPECT_FALSE(o.help || o.version);
    EXPECT_TRUE(parseGameOptions({"--help"}).options.help);
    EXPECT_TRUE(parseGameOptions({"-h"}).options.help);
    EXPECT_TRUE(parseGameOptions({"--version"}).options.version);
    EXPECT_EQ(parseGameOptions({}).options.width, 0) << "no size asked: the remembered or fitted one";
}

TEST(GameOptions, AMistakeIsOneMessage) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--stage"}, "--stage needs a size"},
        {{"--stage", "540"}, "--stage needs a size"},
        {{"--stage", "0x960"}, "--stage needs a size"},
        {{"--stage", "540x99999"}, "--stage needs a size"},
        {{"--frames", "-1"}, "--frames needs a positive number"},
        {{"--frames", "1e3"}, "--frames needs a positive number"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"--presenter", "opengl"}, "--presenter needs geometry, composite or surface"},
        {{"--settings"}, "--settings needs a file"},
        {{"--settings", ""}, "--settings needs a file"},
        {{"--frame-trace"}, "--frame-trace needs a file"},
    };
    for (const auto& [args, expected] : cases) {
        ParsedGameOptions p = parseGameOptions(args);
        EXPECT_NE(p.error.find(expected), std::string::npos) << args[0] << ": " << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace vimble
