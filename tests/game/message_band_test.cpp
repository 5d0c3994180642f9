// The message band: slides in, hides 2 s after the latest message, and each message plays the woosh.
#include <gtest/gtest.h>

#include <cmath>

#include "GameHarness.hpp"
#include "backends/render/TextLayout.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {
namespace {

TEST(MessageBand, ALaterMessageReplacesTheTextAndPostponesTheHiding) {
    testing::GameHarness game({.width = 360, .height = 780});
    GAME_root& root = game.root();
    game.backend().platform().takeEvents();
    Element& band = *root.getChildByName("Tracing_module");
    auto& text = dynamic_cast<TextField&>(*band.getChildByName("tracing"));

    root.Tracing_trigger("No connection");
    EXPECT_TRUE(root.Tracing_ON);
    EXPECT_EQ(root.getChildAt(root.numChildren() - 1), &band) << "in front of everything";
    EXPECT_NEAR(band.x, 180 - band.width() / 2, 1e-9);
    game.advance(1500);
    EXPECT_NEAR(band.y, 150 * root.DEVICE_RATIO, 1e-9) << "slid in over 1 s";

    root.Tracing_trigger("Shared!");
    EXPECT_EQ(text.text(), "Shared!");
    game.advance(1900);  // 3.4 s after the first message: it would be hiding by now
    EXPECT_TRUE(root.Tracing_ON);
    game.advance(200);
    EXPECT_FALSE(root.Tracing_ON);
    game.advance(1000);
    EXPECT_NEAR(band.y, -band.height(), 1e-9);

    int wooshes = 0;
    for (const auto& e : game.backend().platform().takeEvents())
        wooshes += e.value("asset", "") == "Sound_woosh_open";
    EXPECT_EQ(wooshes, 2);
}

// A line feed starts a new line: the band holds every line of its text, unstretched, and shrinks
// back for a message of one line.
TEST(MessageBand, ShowsEveryLineOfItsMessage) {
    testing::GameHarness game({.width = 360, .height = 780});
    GAME_root& root = game.root();
    const Stage& stage = game.runtime().stage();
    Element& band = *root.getChildByName("Tracing_module");
    auto& text = dynamic_cast<TextField&>(*band.getChildByName("tracing"));
    auto& engine = dynamic_cast<CairoTextEngine&>(game.backend().renderer().textEngine());
    const double oneLineHeight = band.height();
    struct Case {
        const char* message;
        size_t lines;
    };
    for (const Case c : {Case{"Something went wrong.. \n Try again!", 2}, Case{"one\ntwo\nthree", 3},
                         Case{"No ad available", 1}}) {
        SCOPED_TRACE(c.message);
        root.Tracing_trigger(c.message);
        game.advance(1200);
        const TextLayout& laid = engine.layout(text);
        ASSERT_EQ(laid.lines.size(), c.lines);
        EXPECT_LE(laid.lines.back().top + laid.lines.back().height, text.box().bottom()) << "no line cut off";
        const Rect field = text.getBounds(&stage), plate = band.getBounds(&stage);
        EXPECT_GE(field.y, plate.y);
        EXPECT_LE(field.bottom(), plate.bottom());
        const Matrix m = text.concatenatedMatrix();
        EXPECT_NEAR(std::abs(m.a), std::abs(m.d), 1e-9) << "the text keeps its proportions";
        if (c.lines == 1) {
            EXPECT_NEAR(band.height(), oneLineHeight, 1e-9);
        }
    }
}

// A resize while the band slides ends the slide where the new size puts the band: in, then out.
TEST(MessageBand, AResizeMidSlidePlacesTheBandForTheNewSize) {
    testing::GameHarness game({.width = 360, .height = 780});
    GAME_root& root = game.root();
    Element& band = *root.getChildByName("Tracing_module");

    root.Tracing_trigger("No connection");
    game.advance(300);
    game.runtime().stage().resize(1080, 1920);
    EXPECT_NEAR(band.y, 150 * 1920.0 / 1136, 1e-9);
    game.advance(800);
    EXPECT_NEAR(band.y, 150 * 1920.0 / 1136, 1e-9) << "the old slide does not pull it back";

    game.advance(1400);  // hiding since 2 s after the message
    ASSERT_FALSE(root.Tracing_ON);
    game.runtime().stage().resize(360, 780);
    EXPECT_NEAR(band.y, -band.height(), 1e-9);
    game.advance(1000);
    EXPECT_NEAR(band.y, -band.height(), 1e-9);
}

TEST(MessageBand, SilentWhileEffectsAreOff) {
    testing::GameHarness game;
    game.root().SOUNDFX_ON = false;
    game.backend().platform().takeEvents();
    game.root().Tracing_trigger("Hello");
    EXPECT_TRUE(game.backend().platform().takeEvents().empty());
}

}  // namespace
}  // namespace vimble
