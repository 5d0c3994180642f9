// A small scene of every kind of art, written as a PNG to be looked at.
#include <gtest/gtest.h>

#include "backends/headless/Screenshot.hpp"
#include "tests/render/RenderFixture.hpp"

namespace vimble::test {
namespace {

// Builds the look of the game in miniature: board, wooden box, text, a price, a link, a mask.
void buildScene(RenderFixture& f) {
    auto bg = std::make_unique<Element>();
    bg->graphics().beginFill(
        Paint::linear({0, 0}, {0, 400}, {{0, Colour::hex(0x2b5f3a)}, {1, Colour::hex(0x0f2a18)}}));
    bg->graphics().drawRect(0, 0, 400, 400);
    bg->graphics().endFill();
    f.add(std::move(bg));

    Element& board = f.box(20, 20, 360, 110, 0x1d2b24, 14);
    board.graphics().lineStyle(6, 0x8a5a2b);
    board.graphics().drawRoundRect(0, 0, 360, 110, 14);
    TextFormat chalk{"display", 44, Colour::hex(0xf4f1e8), TextAlign::Center, false};
    TextField& equation = f.text(20, 40, 360, 70, chalk);
    equation.setText("12 + 7 = ?");

    for (int i = 0; i < 4; ++i) {
        auto wood = std::make_unique<Element>();
        wood->graphics().beginFill(
            Paint::radial({0, 0}, 60, {{0, Colour::hex(0xe0a96a)}, {1, Colour::hex(0x8c5a2c)}}));
        wood->graphics().drawRoundRect(-35, -35, 70, 70, 12);
        wood->graphics().endFill();
        wood->x = 80 + i * 80;
        wood->y = 190;
        wood->rotation = i * 15;
        Element& w = f.add(std::move(wood));
        auto digit = std::make_unique<TextField>();
        digit->setFormat({"bold", 36, Colour::hex(0x3b2412), TextAlign::Center, false});
        digit->setBox({-35, -24, 70, 50});
        digit->setText(std::to_string(i + 1));
        w.addChild(std::move(digit));
    }

    TextField& prices =
        f.text(10, 240, 380, 40, {"body", 20, Colour::hex(0xffffff), TextAlign::Center, false});
    prices.setText("€ 0,99  £ 1  $ 2  ₹ 79  ¥ 120  ₽ 89");

    TextField& terms = f.text(10, 285, 380, 70, {"body", 16, Colour::hex(0xffffff), TextAlign::Left, false});
    terms.setWordWrap(true);
    terms.setHtmlText(
        "<p align=\"center\">By tapping ACCEPT, you agree with our <a href=\"https://example.org/terms\"><b>"
        "<font size=\"19\" color=\"#0066FF\">Terms of Services</font></b></a> &amp; more.</p>");

    auto disc = std::make_unique<Element>();
    disc->graphics().beginFill(0xffcc33);
    disc->graphics().drawRect(0, 0, 80, 40);
    disc->graphics().endFill();
    disc->x = 300;
    disc->y = 350;
    Element& d = f.add(std::move(disc));
    auto maskShape = std::make_unique<Element>();
    maskShape->graphics().beginFill(0xffffff);
    maskShape->graphics().drawCircle(340, 370, 20);
    maskShape->graphics().endFill();
    d.setMask(&f.add(std::move(maskShape)));
}

TEST(RenderScene, WritesThePngOfASmallScene) {
    RenderFixture f;
    f.stage.resize(400, 400);
    buildScene(f);
    std::string path = VIMBLE_TEST_DIR "/../docs/render-test.png";
    EXPECT_EQ(writePng(f.frame(), path), "");
    // The screenshot path draws the same frame.
    EXPECT_EQ(saveScreenshot(f.stage, ::testing::TempDir() + "/shot.png"), "");
}

}  // namespace
}  // namespace vimble::test
