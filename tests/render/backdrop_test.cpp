// The back layers flattened into one backdrop: the same frames, less memory, and the layers given
// back when one of them changes.
#include <gtest/gtest.h>

#include "tests/render/RenderFixture.hpp"

namespace vimble::test {

namespace {

// A wall and a table that stay put, a card in front that moves every frame.
struct Scene {
    RenderFixture f;
    Element& wall = f.box(-1, -1, 202, 202, 0x884422, 3);
    Element& table = f.box(10, 60, 180, 180, 0x336699, 12);
    Element& card = f.box(20, 20, 30, 30, 0xffcc00, 4);
    int frames = 0;

    const Bitmap& next() {
        card.x = 20 + frames++ % 40;
        return f.frame();
    }
};

std::vector<std::uint8_t> frameAt(Scene& s, int frame) {
    while (s.frames < frame) s.next();
    return s.next().pixels;
}

}  // namespace

TEST(Backdrop, SteadyLayersAreFlattenedIntoOneFrameTheSameToTheByte) {
    Scene flattened, reference;
    reference.f.renderer.drawEverythingAnew(true);  // pictures drawn anew are never flattened
    for (int frame : {5, Backdrop::kSteadyFrames + 5, 3 * Backdrop::kSteadyFrames}) {
        EXPECT_EQ(frameAt(flattened, frame), frameAt(reference, frame)) << "frame " << frame;
    }
    const DrawList& list = flattened.f.renderer.build(flattened.f.stage);
    ASSERT_EQ(list.quads.size(), 2u) << "the backdrop and the card";
    EXPECT_EQ(list.quads[0].bitmap->width, 200);
    EXPECT_EQ(list.quads[0].bitmap->height, 200);
}

// A layer that moves, or goes, ends the backdrop; the layers still shown get their pixels again
// in that same frame.
TEST(Backdrop, AChangedLayerBringsTheLayersBack) {
    struct Case {
        const char* name;
        void (*change)(Scene&);
        int drawn;  // pictures drawn in the frame of the change
    };
    for (const Case& c : {Case{"the table moves", [](Scene& s) { s.table.y += 7; }, 2},
                          Case{"the table goes",
                               [](Scene& s) {
                                   s.f.stage.removeChild(s.table);
                                   s.f.stage.sweep();
                               },
                               1},
                          Case{"the wall is hidden", [](Scene& s) { s.wall.visible = false; }, 1}}) {
        Scene s, reference;
        reference.f.renderer.drawEverythingAnew(true);
        frameAt(s, 2 * Backdrop::kSteadyFrames);
        frameAt(reference, 2 * Backdrop::kSteadyFrames);
        c.change(s);
        c.change(reference);
        EXPECT_EQ(s.next().pixels, reference.next().pixels) << c.name;
        EXPECT_EQ(s.f.renderer.rasterisedLastBuild(), c.drawn) << c.name;
        EXPECT_EQ(frameAt(s, 4 * Backdrop::kSteadyFrames), frameAt(reference, 4 * Backdrop::kSteadyFrames))
            << c.name << ", flattened again";
    }
}

}  // namespace vimble::test
