// The framed screen: the game's frame unchanged in its column, the sides its dimmed art.
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "backends/render/ScreenFramer.hpp"

namespace vimble::test {
namespace {

constexpr std::uint32_t kWood = 0xa0602a;

// A stage with a box that spills past both edges of the stage, and a side art of plain wood.
struct FramedFixture : RenderFixture {
    ScreenFramer framer;
    Compositor stageCompositor;

    FramedFixture() {
        box(-100, 40, 400, 60, 0x30c030);  // wider than the stage on both sides
        box(20, 120, 60, 60, 0xe0e0e0);
        auto wall = std::make_unique<Element>();
        wall->graphics().beginFill(kWood);
        wall->graphics().drawRect(0, 0, 1240, 2136);
        wall->graphics().endFill();
        stage.setSideArt(std::move(wall));
    }
    const Bitmap& screen() { return compositor.composite(framer.frame(renderer.build(stage), stage)); }
};

TEST(ScreenFramer, AStageThatFillsItsScreenIsLeftAsItIs) {
    FramedFixture f;
    f.stage.fitToScreen(360, 780);
    const DrawList& list = f.renderer.build(f.stage);
    EXPECT_EQ(&f.framer.frame(list, f.stage), &list);
}

TEST(ScreenFramer, TheColumnShowsTheStageAndTheSidesItsDimmedArt) {
    FramedFixture f;
    f.stage.fitToScreen(900, 560);
    const StageFrame& frame = f.stage.screen();
    ASSERT_TRUE(frame.framed());
    // The stage drawn alone, at its own size, as a phone of that shape would show it.
    const Bitmap alone = f.stageCompositor.composite(f.renderer.build(f.stage));
    const Bitmap& screen = f.screen();
    ASSERT_EQ(screen.width, 900);
    ASSERT_EQ(screen.height, 560);

    int differing = 0;
    for (int y = 0; y < alone.height; y += 3)
        for (int x = 0; x < alone.width; x += 3) {
            Rgba a = pixelAt(alone, x, y), s = pixelAt(screen, frame.columnX + x, y);
            if (std::abs(a.r - s.r) + std::abs(a.g - s.g) + std::abs(a.b - s.b) > 3) ++differing;
        }
    EXPECT_EQ(differing, 0);

    // The sides: the wood, dimmed, never black, and the box spilling past the stage is cut off.
    for (int x : {10, frame.columnX - 60, frame.columnX + frame.columnWidth + 60, 890}) {
        for (int y : {70, 300}) {
            SCOPED_TRACE("side pixel " + std::to_string(x) + "," + std::to_string(y));
            Rgba p = pixelAt(screen, x, y);
            EXPECT_EQ(p.a, 255);
            EXPECT_GT(p.r, 30);
            EXPECT_LT(p.r, 0xa0 * 0.6);
            EXPECT_GT(p.r, p.b);  // still wood, not the spilled green
            EXPECT_GE(p.r, p.g);
        }
    }
}

// On a very wide or very large screen the sides stay within their budget and still cover it.
TEST(ScreenFramer, HugeSidesAreDrawnSmallerAndStillCoverTheirSide) {
    FramedFixture f;
    f.stage.fitToScreen(8192, 2000);
    const DrawList& list = f.framer.frame(f.renderer.build(f.stage), f.stage);
    ASSERT_GE(list.quads.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Bitmap& side = *list.quads[i].bitmap;
        EXPECT_LE(double(side.width) * side.height, ScreenFramer::kMaxSidePixels + side.width + side.height);
    }
    const Bitmap& screen = f.compositor.composite(list);
    for (int x : {0, 3000, 8191}) EXPECT_EQ(pixelAt(screen, x, 1999).a, 255) << x;
}

}  // namespace
}  // namespace vimble::test
