// The back layers flattened into one backdrop: the same frames, less memory, and the layers given
// back when one of them changes.
#include <gtest/gtest.h>

#include "tests/render/RenderFixture.hpp"

namespace vimble::test {

namespace {

// A layer across the stage: a gradient, so no flat rectangle.
Element& layer(Element& holder, double y, double height, std::uint32_t from, std::uint32_t to) {
    auto e = std::make_unique<Element>();
    e->graphics().beginFill(
        Paint::linear({0, 0}, {0, height}, {{0, Colour::hex(from)}, {1, Colour::hex(to)}}));
    e->graphics().drawRoundRect(0, 0, 210, height, y < 0 ? 0 : 12);
    e->graphics().endFill();
    e->x = -5;
    e->y = y;
    return holder.addChild(std::move(e));
}

// A wall and a table that stay put, a card in front that moves every frame.
struct Scene {
    RenderFixture f;
    Element& wall = layer(f.stage, -5, 210, 0x884422, 0x442211);
    Element& table = layer(f.stage, 60, 180, 0x336699, 0x113355);
    Element& card = f.box(20, 20, 30, 30, 0xffcc00, 4);
    int frames = 0;

    const Bitmap& next() {
        card.x = 20 + frames++ % 40;
        return f.frame();
    }
};

Pixels frameAt(Scene& s, int frame) {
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
    EXPECT_EQ(list.quads.size(), 2u) << "the backdrop and the card";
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

// A screen only painted ahead (hidden under paintAhead) has its layers flattened once painted;
// shown, or built again from the same art in its place (at once, or a second later), it is drawn
// from the backdrop, nothing painted again, the same to the byte.
TEST(Backdrop, LayersPaintedAheadAreFlattenedAndHandedOnWhenShown) {
    struct Case {
        const char* name;
        bool replaced;
        int framesAway;  // between letting the screen go and building it again
    };
    for (const Case& c : {Case{"shown", false, 0}, Case{"built again", true, 0},
                          Case{"built again later", true, int(PicturePool::kKeptFrames) / 2}}) {
        SCOPED_TRACE(c.name);
        Scene s, reference;
        reference.f.renderer.drawEverythingAnew(true);
        auto layers = [](Element& holder) {
            layer(holder, -5, 210, 0x225533, 0x112211);
            layer(holder, 70, 120, 0x996633, 0x442200);
        };
        std::vector<Element*> holders;
        for (Scene* scene : {&s, &reference}) {
            auto holder = std::make_unique<Element>();
            holder->visible = false;
            holder->paintAhead = true;
            layers(*holder);
            holders.push_back(&scene->f.stage.addChild(std::move(holder)));
        }
        frameAt(s, 30);
        frameAt(reference, 30);
        for (std::size_t i = 0; i < 2; ++i) {
            Scene& scene = i == 0 ? s : reference;
            if (c.replaced) {
                scene.f.stage.removeChild(*holders[i]);
                scene.f.stage.sweep();
                frameAt(scene, scene.frames + c.framesAway);
                auto holder = std::make_unique<Element>();
                layers(*holder);
                scene.f.stage.addChild(std::move(holder));
            } else {
                holders[i]->visible = true;
            }
        }
        EXPECT_EQ(s.next().pixels, reference.next().pixels);
        EXPECT_EQ(s.f.renderer.rasterisedLastBuild(), 0);
        // The backdrop alone in the place of the wall and the table, which hide the scene under them.
        EXPECT_EQ(s.f.renderer.build(s.f.stage).quads.size(), 1u);
        EXPECT_EQ(frameAt(s, s.frames + 30), frameAt(reference, reference.frames + 30));
    }
}

}  // namespace vimble::test
