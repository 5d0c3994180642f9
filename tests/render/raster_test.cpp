// Vector art drawn into cached pictures and composited: fills, edges, rotation, alpha, clips, masks.
#include <gtest/gtest.h>

#include "tests/render/RenderFixture.hpp"

namespace vimble::test {
namespace {

bool isBlack(Rgba p) {
    return p.r == 0 && p.g == 0 && p.b == 0 && p.a == 255;
}

// The largest difference of any channel between two frames of the same size (256 when they differ
// in size).
int largestDifference(const Bitmap& a, const Bitmap& b) {
    if (a.pixels.size() != b.pixels.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        most = std::max(most, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return most;
}

TEST(Raster, RoundedRectangleHasItsFillInsideBlackOutsideAndSoftEdges) {
    RenderFixture f;
    // Half-pixel position: the left and top edges fall inside pixels.
    f.box(50.5, 50.5, 100, 60, 0xff0000, 16);
    const Bitmap& frame = f.frame();
    ASSERT_EQ(frame.width, 200);
    Rgba inside = pixelAt(frame, 100, 80);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_TRUE(isBlack(pixelAt(frame, 20, 20)));
    // The corner is cut round: the pixel at the corner of the bounding box stays background.
    EXPECT_TRUE(isBlack(pixelAt(frame, 51, 51)));
    int edge = pixelAt(frame, 50, 80).r;
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
    // Along the rounded corner there are several intermediate shades.
    int shades = 0;
    for (int i = 50; i < 62; ++i) {
        int r = pixelAt(frame, i, i).r;
        if (r > 10 && r < 245) ++shades;
    }
    EXPECT_GE(shades, 1);
}

TEST(Raster, RotatedBoxIsDrawnAtItsRotationAndCompositedWithoutResampling) {
    RenderFixture f;
    auto e = std::make_unique<Element>();
    e->graphics().beginFill(0x00ff00);
    e->graphics().drawRoundRect(-40, -40, 80, 80, 8);
    e->graphics().endFill();
    e->x = 100;
    e->y = 100;
    e->rotation = 30;
    Element& box = f.add(std::move(e));

    const DrawList& list = f.renderer.build(f.stage);
    ASSERT_EQ(list.quads.size(), 1u);
    const Matrix& t = list.quads[0].transform;
    EXPECT_NEAR(t.a, 1, 1e-9);
    EXPECT_NEAR(t.b, 0, 1e-9);
    EXPECT_NEAR(t.tx, std::round(t.tx), 1e-6);

    const Bitmap& frame = f.compositor.composite(list);
    for (Point local : {Point{30, 30}, Point{-30, 25}, Point{0, -35}}) {
        Point s = box.localToGlobal(local);
        EXPECT_EQ(pixelAt(frame, int(s.x), int(s.y)).g, 255) << local.x << "," << local.y;
    }
    for (Point local : {Point{46, 0}, Point{0, -46}, Point{-39, -39}}) {
        Point s = box.localToGlobal(local);
        EXPECT_TRUE(isBlack(pixelAt(frame, int(s.x), int(s.y)))) << local.x << "," << local.y;
    }
    int soft = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            int g = pixelAt(frame, x, y).g;
            if (g > 20 && g < 235) ++soft;
        }
    EXPECT_GT(soft, 150);  // four slanted edges of 80 px, each with a soft pixel per row
}

TEST(Raster, PicturesAreKeptUntilContentScaleOrRotationChange) {
    RenderFixture f;
    Element& box = f.box(20, 20, 50, 50, 0x3366ff, 6);
    auto frameBitmap = [&] { return f.renderer.build(f.stage).quads.at(0).bitmap; };

    auto first = frameBitmap();
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 1);
    EXPECT_EQ(frameBitmap(), first);
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 0);

    // Float noise from tweens and layout does not count as a change.
    box.scaleX = 1 + 1e-9;
    box.x = 20 + 1e-7;
    EXPECT_EQ(frameBitmap(), first);

    // Sliding by fractions of a pixel reuses the picture while it moves...
    for (int i = 1; i <= 5; ++i) {
        box.x = 20 + i * 7.3;
        EXPECT_EQ(frameBitmap(), first) << "frame " << i;
    }
    // ...and draws it once more at its resting place, for exact edges.
    auto rested = frameBitmap();
    EXPECT_NE(rested, first);
    EXPECT_EQ(frameBitmap(), rested);

    box.graphics().drawCircle(10, 10, 5);
    auto changed = frameBitmap();
    EXPECT_NE(changed, rested);
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 1);

    box.scaleX = box.scaleY = 2;
    auto scaled = frameBitmap();
    EXPECT_NE(scaled, changed);
    EXPECT_GE(scaled->width, 2 * changed->width - 4);

    // A spinning box is drawn once upright and turned per frame, then once more when it stops.
    int drawn = 0;
    for (int i = 1; i <= 10; ++i) {
        box.rotation = i * 9;
        frameBitmap();
        drawn += f.renderer.rasterisedLastBuild();
    }
    EXPECT_LE(drawn, 1);
    frameBitmap();
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 1);
    frameBitmap();
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 0);
}

// A box that pops to nearly twice its size and settles, beat after beat (the countdown), draws its
// large picture from its shapes at the first beat alone: averaged down as the box settles, it waits
// in the pool for the next beat, or for the next box of the same shapes popping in at its place.
TEST(Raster, APictureReplacedAtAnotherScaleComesBackFromThePool) {
    RenderFixture f;
    Element& box = f.box(40.3, 40, 50, 50, 0x3366ff, 6);
    auto picture = [&](double scale) {
        box.scaleX = box.scaleY = scale;
        return f.renderer.build(f.stage).quads.at(0).bitmap;
    };
    picture(1);
    std::shared_ptr<const Bitmap> popped;
    for (int beat = 0; beat < 3; ++beat) {
        auto large = picture(1.8);
        if (beat == 0) popped = large;
        EXPECT_EQ(large, popped) << "beat " << beat;
        for (double scale : {1.6, 1.3, 1.1, 1.0, 1.0}) picture(scale);
    }
    // The next digit on the same disc pops in at its place: the disc comes back as drawn for the pop.
    box.visible = false;
    Element& next = f.box(40.3, 40, 50, 50, 0x3366ff, 6);
    next.scaleX = next.scaleY = 1.8;
    EXPECT_EQ(f.renderer.build(f.stage).quads.at(0).bitmap, popped);
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 0);
}

// A box that pops to twice its size (the countdown's beat) starts from the picture a hidden copy
// painted ahead at that size, and settles back to the picture it had: not to the copy averaged down
// to its resting size, which is no picture of its shapes at rest.
TEST(Raster, APictureOutgrownAsItPopsComesFromACopyPaintedAheadAndSettlesSharp) {
    RenderFixture f;
    Element& box = f.box(40, 40, 50, 50, 0x3366ff, 6);
    auto frame = [&] { return f.renderer.build(f.stage).quads.at(0).bitmap; };
    const auto atRest = frame();
    Element& ahead = f.box(40, 40, 50, 50, 0x3366ff, 6);
    ahead.scaleX = ahead.scaleY = 2;
    ahead.visible = false;
    ahead.paintAhead = true;
    frame();
    f.stage.removeChild(ahead);

    box.scaleX = box.scaleY = 2;
    frame();
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 0) << "the popped box is the copy's picture";
    for (double scale : {1.6, 1.3, 1.1, 1.0}) {
        box.scaleX = box.scaleY = scale;
        frame();
    }
    EXPECT_EQ(frame(), atRest) << "at rest, the picture drawn for it at rest";
}

// A burst popping in from twice its size while a tween scales it: its first frame falls at another
// point of the pop each time, so at another scale. The picture the last burst was drawn at serves
// while it resamples well; one too far from it, or a still element, is drawn as shown.
TEST(Raster, APictureNewlyShownWhileItScalesStartsFromOneDrawnAtANearbyScale) {
    RenderFixture f;
    auto burst = [&](double scale, bool scaling) {
        Element& circle = f.box(60.5, 60.25, 40, 40, 0xcc3333, 20);
        circle.scaleX = circle.scaleY = scale;
        circle.scaling = scaling;
        std::shared_ptr<const Bitmap> shown = f.renderer.build(f.stage).quads.at(0).bitmap;
        const int drawn = f.renderer.rasterisedLastBuild();
        f.stage.removeChild(circle);
        f.renderer.build(f.stage);  // its picture goes to the pool
        return std::pair{shown, drawn};
    };
    const auto first = burst(3.1108, true).first;
    EXPECT_EQ(burst(3.1257, true), std::pair(first, 0));
    EXPECT_EQ(burst(3.1108 * 1.3, true).second, 1) << "too far to stretch";
    const auto still = burst(3.2, false);
    EXPECT_EQ(still.second, 1) << "a still element is drawn as shown";
    EXPECT_GT(still.first->width, first->width);
}

// A picture leaves the cache with its element; the same art shown again at the same place (a
// screen built anew) takes its picture back from the pool instead of drawing it again.
TEST(Raster, PicturesOfElementsNoLongerShownLeaveTheCacheAndComeBackFromThePool) {
    for (bool remove : {false, true}) {
        RenderFixture f;
        Element& box = f.box(20, 20, 50, 50, 0x3366ff, 6);
        f.box(100, 100, 20, 20, 0xff0000);
        std::shared_ptr<const Bitmap> picture = f.renderer.build(f.stage).quads.at(0).bitmap;
        f.renderer.build(f.stage);
        EXPECT_EQ(f.renderer.rasterStatsLastBuild().droppedBytes, 0u);
        if (remove) {
            f.stage.removeChildAt(0);
            f.stage.sweep();
        } else {
            box.visible = false;
        }
        EXPECT_EQ(f.renderer.build(f.stage).quads.size(), 1u);
        EXPECT_EQ(f.renderer.rasterStatsLastBuild().droppedBytes, picture->pixels.size());

        Element& again = f.box(20, 20, 50, 50, 0x3366ff, 6);
        EXPECT_EQ(f.renderer.build(f.stage).quads.back().bitmap, picture) << (remove ? "removed" : "hidden");
        EXPECT_EQ(f.renderer.rasterisedLastBuild(), 0);
        again.graphics().clear();
        again.graphics().beginFill(0x3366ff);
        again.graphics().drawRoundRect(0, 0, 50, 50, 7);
        EXPECT_NE(f.renderer.build(f.stage).quads.back().bitmap, picture) << "other art is drawn anew";
        EXPECT_EQ(f.renderer.rasterisedLastBuild(), 1);
    }
}

// The pool keeps a screen's pictures only while they and those still shown fit the pictures'
// budget of five stages: a screen that shows many leaves no room for the art it replaced.
TEST(Raster, PicturesShownLeaveThePoolLessRoom) {
    for (int shown : {1, 4}) {
        RenderFixture f;
        // See-through and rounded, so each is a picture of the stage's size and none covers another.
        auto stageBox = [&] {
            Element& e = f.box(0, 0, 200, 200, 0x3366ff, 4);
            e.alpha = 0.5;
        };
        for (int i = 0; i < shown; ++i) stageBox();
        stageBox();
        f.renderer.build(f.stage);
        f.stage.removeChildAt(f.stage.numChildren() - 1);
        f.stage.sweep();
        f.renderer.build(f.stage);
        stageBox();
        f.renderer.build(f.stage);
        EXPECT_EQ(f.renderer.rasterisedLastBuild(), shown == 1 ? 0 : 1) << shown << " shown";
    }
}

// A picture reaching a little past the stage is drawn whole; one cut to the area around the stage
// A screen built in place of another makes room in the pool before its pictures get their pixels:
// the old screen's pictures do not wait beside the new one's for the next frame.
TEST(Raster, ANewScreenOfManyPicturesLetsThePoolGoInTheSameFrame) {
    RenderFixture f;
    f.box(20, 20, 50, 50, 0x3366ff, 6);
    std::weak_ptr<const Bitmap> old = f.renderer.build(f.stage).quads.at(0).bitmap;
    f.stage.removeChildAt(0);
    f.stage.sweep();
    for (int i = 0; i < 6; ++i) {  // six pictures of the stage's size, none covering another
        Element& e = f.box(0, 0, 200, 200, 0x3366ff, 4);
        e.alpha = 0.5;
    }
    f.renderer.build(f.stage);
    EXPECT_TRUE(old.expired());
}

// is drawn again whenever it moves, so it keeps the stage alone.
TEST(Raster, APictureCutAnywayKeepsTheStageAlone) {
    struct Case {
        const char* name;
        double x, y, width, height;
        int pictureWidth, pictureHeight;
    };
    for (const Case& c : {Case{"a little past the edges", -5, -5, 210, 210, 212, 212},
                          Case{"a backdrop far past them", -100, -50, 400, 300, 202, 202}}) {
        RenderFixture f;
        Element& e = f.box(c.x, c.y, c.width, c.height, 0x3366ff, 4);
        e.alpha = 0.5;
        const DrawList& list = f.renderer.build(f.stage);
        ASSERT_EQ(list.quads.size(), 1u) << c.name;
        EXPECT_EQ(list.quads[0].bitmap->width, c.pictureWidth) << c.name;
        EXPECT_EQ(list.quads[0].bitmap->height, c.pictureHeight) << c.name;
    }
}

TEST(Raster, AlphaMultipliesDownTheTree) {
    RenderFixture f;
    Element& parent = f.box(0, 0, 100, 100, 0xffffff);
    parent.alpha = 0.5;
    auto child = std::make_unique<Element>();
    child->graphics().beginFill(0xffffff);
    child->graphics().drawRect(120, 0, 50, 50);
    child->graphics().endFill();
    child->alpha = 0.5;
    parent.addChild(std::move(child));

    const Bitmap& frame = f.frame();
    EXPECT_NEAR(pixelAt(frame, 50, 50).r, 128, 2);
    EXPECT_NEAR(pixelAt(frame, 140, 20).r, 64, 2);
}

TEST(Raster, HiddenElementsAndMasksAreNotDrawn) {
    RenderFixture f;
    Element& hidden = f.box(0, 0, 50, 50, 0xffffff);
    hidden.visible = false;
    hidden.addChild(std::make_unique<Element>()).graphics().drawRect(0, 0, 10, 10);
    Element& clear = f.box(60, 0, 50, 50, 0xffffff);
    clear.alpha = 0;
    Element& content = f.box(0, 100, 100, 100, 0xff0000);
    Element& mask = f.box(0, 100, 100, 100, 0x00ff00);
    content.setMask(&mask);
    const DrawList& list = f.renderer.build(f.stage);
    EXPECT_EQ(list.quads.size(), 1u);
    const Bitmap& frame = f.compositor.composite(list);
    EXPECT_TRUE(isBlack(pixelAt(frame, 25, 25)));
    EXPECT_TRUE(isBlack(pixelAt(frame, 85, 25)));
    EXPECT_EQ(pixelAt(frame, 50, 150).r, 255);
    EXPECT_EQ(pixelAt(frame, 50, 150).g, 0);
}

// What an opaque picture wholly covers is left out of the list; a see-through or turned cover, or a
// picture that peeks out, keeps what lies under it. A cover with round corners hides what lies
// under its opaque middle only.
TEST(Raster, PicturesHiddenUnderAnOpaqueOneAreLeftOut) {
    struct Case {
        const char* name;
        double coverAlpha, coverRotation, coverRadius;
        Rect under;
        size_t quads;
    };
    const Rect middle{40, 40, 60, 60};
    for (const Case& c :
         {Case{"covered", 1, 0, 0, middle, 1}, Case{"see-through cover", 0.5, 0, 0, middle, 2},
          Case{"turned cover", 1, 10, 0, middle, 2}, Case{"peeks out", 1, 0, 0, {5, 40, 60, 60}, 2},
          Case{"under a round cover's middle", 1, 0, 16, middle, 1},
          Case{"under a round corner", 1, 0, 16, {21, 21, 10, 10}, 2}}) {
        RenderFixture f;
        f.box(c.under.x, c.under.y, c.under.width, c.under.height, 0xff0000);
        Element& cover = f.box(20, 20, 120, 120, 0x00ff00, c.coverRadius);
        cover.alpha = c.coverAlpha;
        cover.rotation = c.coverRotation;
        EXPECT_EQ(f.renderer.build(f.stage).quads.size(), c.quads) << c.name;
    }
}

// A picture that is not opaque to its edges still hides what lies under a rectangle it fills with
// an opaque paint, known before it is painted; a see-through paint or picture, or a radial paint
// that leaves points outside its cone, hides nothing.
TEST(Raster, ARectangleFilledOpaqueInsideAPictureHidesWhatLiesUnderIt) {
    const std::vector<GradientStop> opaqueStops{{0, Colour::hex(0x102030)}, {1, Colour::hex(0x302010)}};
    Paint focal = Paint::radial({100, 100}, 60, opaqueStops);
    focal.from = {190, 100};  // the inner circle outside the outer one
    focal.innerRadius = 5;
    struct Case {
        const char* name;
        Paint fill;
        double alpha;
        size_t quads;
    };
    for (const Case& c : {Case{"solid", Paint::solid(Colour::hex(0x00ff00)), 1, 1},
                          Case{"see-through", Paint::solid(Colour::hex(0x00ff00, 0.9)), 1, 2},
                          Case{"faded", Paint::solid(Colour::hex(0x00ff00)), 0.6, 2},
                          Case{"linear", Paint::linear({0, 40}, {0, 160}, opaqueStops), 1, 1},
                          Case{"radial", Paint::radial({100, 100}, 60, opaqueStops), 1, 1},
                          Case{"radial with a cone", focal, 1, 2}}) {
        RenderFixture f;
        f.box(60, 60, 40, 40, 0xff0000);
        auto cover = std::make_unique<Element>();
        cover->graphics().beginFill(0x000000, 0.3);  // a soft margin: the picture is not opaque inside
        cover->graphics().drawRect(10, 10, 180, 180);
        cover->graphics().endFill();
        cover->graphics().beginFill(c.fill);
        cover->graphics().drawRect(40.5, 40, 120, 120);
        cover->graphics().endFill();
        cover->alpha = c.alpha;
        f.add(std::move(cover));
        EXPECT_EQ(f.renderer.build(f.stage).quads.size(), c.quads) << c.name;
    }
}

// A backdrop under an opaque popup is painted ahead over the frames that follow, and whenever the
// popup goes or moves, the backdrop shows as it would drawn at once.
TEST(Raster, APictureUnderAnOpaqueOneIsPaintedAheadAndShowsWhenUncovered) {
    struct Case {
        int framesCovered;
        double coverMovesTo;  // its x once it moves; past the stage, it is hidden
    };
    for (const Case& c : {Case{1, 2000}, Case{2, 450}, Case{3, 2000}, Case{8, 300}}) {
        SCOPED_TRACE(testing::Message() << c.framesCovered << " frames, then at x " << c.coverMovesTo);
        Stage stage{1000, 1000};
        Renderer cached{gameFilesDir()}, anew{gameFilesDir()};
        anew.drawEverythingAnew(true);
        Compositor compositor, reference;
        auto picture = [&](Paint firstFill, Point at) -> Element& {
            auto e = std::make_unique<Element>();
            e->graphics().beginFill(std::move(firstFill));
            e->graphics().drawRect(0, 0, 1000, 1000);
            e->graphics().endFill();
            e->graphics().beginFill(0xffffff, 0.5);
            e->graphics().drawCircle(500, 500, 420.5);
            e->graphics().endFill();
            e->x = at.x;
            e->y = at.y;
            return stage.addChild(std::move(e));
        };
        picture(Paint::linear({0, 0}, {0, 1000}, {{0, Colour::hex(0x224466)}, {1, Colour::hex(0x886622)}}),
                {0, 0});
        Element& cover = picture(
            Paint::radial({500, 500}, 800, {{0, Colour::hex(0x113311)}, {1, Colour::hex(0x331111)}}), {0, 0});
        for (int i = 0; i < c.framesCovered; ++i) compositor.composite(cached.build(stage));
        cover.x = c.coverMovesTo;
        const Bitmap& shown = compositor.composite(cached.build(stage));
        const Bitmap& expected = reference.composite(anew.build(stage));
        EXPECT_LE(largestDifference(shown, expected), 1);
    }
}

// An element wholly under the opaque part of a picture (inside its rounded corners, or beside the
// clear band of its art) for more than half a second is no longer asked for: its picture leaves
// the cache for the pool, and comes back from it once uncovered. One that peeks out past the
// opaque part, or lies under a see-through cover, keeps its picture.
TEST(Raster, PicturesUnderAnOpaqueOneLeaveTheCacheAndComeBackWhenUncovered) {
    struct Case {
        const char* name;
        double underX, coverAlpha;
        bool margin;  // the cover's art has a clear band down its left side
        bool letGo;
    };
    for (const Case& c : {Case{"under an opaque picture", 60, 1, false, true},
                          Case{"under the opaque part", 60, 1, true, true},
                          Case{"under the clear margin", 22, 1, true, false},
                          Case{"under a see-through cover", 60, 0.99, false, false}}) {
        RenderFixture f;
        f.box(c.underX, 60, 40, 40, 0xff0000, 4);
        auto cover = std::make_unique<Element>();
        cover->graphics().beginFill(0x00ff00, c.coverAlpha);
        cover->graphics().drawRoundRect(c.margin ? 30 : 10, 10, c.margin ? 150 : 170, 170, 16);
        cover->graphics().endFill();
        if (c.margin) {  // reaches the picture's box out to the left without covering it
            cover->graphics().beginFill(0x0000ff, 0.3);
            cover->graphics().drawRect(10, 10, 20, 170);
            cover->graphics().endFill();
        }
        Element& coverRef = f.add(std::move(cover));
        coverRef.visible = false;
        std::shared_ptr<const Bitmap> first = f.renderer.build(f.stage).quads.at(0).bitmap;
        coverRef.visible = true;
        std::size_t dropped = 0;
        for (int frame = 0; frame < 60; ++frame) {
            f.renderer.build(f.stage);
            dropped += f.renderer.rasterStatsLastBuild().droppedBytes;
            if (frame == 10) {
                EXPECT_EQ(dropped, 0u) << c.name << ": a cover of a sixth of a second keeps it";
            }
        }
        EXPECT_EQ(dropped, c.letGo ? first->pixels.size() : 0u) << c.name;
        EXPECT_EQ(f.renderer.build(f.stage).quads.size(), c.letGo ? 1u : 2u) << c.name;

        coverRef.visible = false;
        const DrawList& uncovered = f.renderer.build(f.stage);
        ASSERT_EQ(uncovered.quads.size(), 1u) << c.name;
        EXPECT_EQ(uncovered.quads[0].bitmap, first) << c.name;
        EXPECT_EQ(f.renderer.rasterisedLastBuild(), 0) << c.name;
    }
}

// A hidden element under paintAhead is never drawn, but its pictures are painted in the spare time
// of the frames that follow (a backdrop of a million pixels takes two frames): shown then, or
// replaced by the same art built in its place, it costs no drawing and shows what drawing it anew
// would. Its text waits until it shows.
TEST(Raster, AHiddenScreenUnderPaintAheadIsPaintedAheadAndHandsItsPicturesOn) {
    struct Case {
        int framesHidden;
        bool replaced;  // the real screen is a copy built from the same art in the same frame
        int drawnWhenShown;
    };
    for (const Case& c : {Case{8, false, 0}, Case{8, true, 0}, Case{1, true, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << c.framesHidden << " frames hidden, " << (c.replaced ? "replaced" : "shown"));
        Stage stage{1000, 1000};
        Renderer cached{gameFilesDir()}, anew{gameFilesDir()};
        stage.setTextEngine(&cached.textEngine());
        anew.drawEverythingAnew(true);
        Compositor compositor, reference;
        auto backdrop = [](Element& holder) -> Element& {
            auto e = std::make_unique<Element>();
            e->graphics().beginFill(
                Paint::linear({0, 0}, {0, 1000}, {{0, Colour::hex(0x224466)}, {1, Colour::hex(0x886622)}}));
            e->graphics().drawRect(0, 0, 1000, 1000);
            e->graphics().endFill();
            e->graphics().beginFill(0xffffff, 0.5);
            e->graphics().drawCircle(500.25, 480.5, 420.5);
            e->graphics().endFill();
            return holder.addChild(std::move(e));
        };
        auto holder = std::make_unique<Element>();
        holder->visible = false;
        holder->paintAhead = true;
        Element& coming = stage.addChild(std::move(holder));
        backdrop(coming);
        auto label = std::make_unique<TextField>();
        label->setFormat({.size = 40, .colour = Colour::hex(0xffffff)});
        label->setBox({0, 0, 300, 60});
        label->setText("Coming");
        coming.addChild(std::move(label));

        std::vector<std::string> painted;
        for (int i = 0; i < c.framesHidden; ++i) {
            EXPECT_TRUE(cached.build(stage).quads.empty()) << "hidden, so never drawn";
            const auto& names = cached.rasterStatsLastBuild().names;
            painted.insert(painted.end(), names.begin(), names.end());
        }
        EXPECT_EQ(painted, std::vector<std::string>{"Element"}) << "the backdrop alone";
        if (c.replaced) {
            stage.removeChild(coming);
            stage.sweep();
            backdrop(stage);
        } else {
            coming.getChildAt(1)->visible = false;
            coming.visible = true;
        }
        const Bitmap& shown = compositor.composite(cached.build(stage));
        EXPECT_EQ(cached.rasterisedLastBuild(), c.drawnWhenShown);
        const Bitmap& expected = reference.composite(anew.build(stage));
        EXPECT_LE(largestDifference(shown, expected), 1);
        stage.setTextEngine(nullptr);
    }
}

// Elements showing exactly the same shapes drawn the same way, at the same fraction of a pixel,
// share one picture, however large (the shop's cells and price buttons of one column); at another
// fraction, as wide as the stage (a backdrop may take its pixels), or once one changes, each has
// its own. Every frame shows what drawing each anew would.
TEST(Raster, ElementsShowingTheSameShapesTheSameWayShareOnePicture) {
    struct Case {
        const char* name;
        double width;
        Point first, second;
        bool shared;
    };
    for (const Case& c : {Case{"a whole number of pixels apart", 60, {10.25, 30.5}, {110.25, 30.5}, true},
                          Case{"a fraction of a pixel apart", 60, {10.25, 30.5}, {110.5, 30.5}, false},
                          Case{"a third of the stage each", 180, {10.25, 30.5}, {210.25, 30.5}, true},
                          Case{"as wide as the stage", 400, {0, 30.5}, {0, 130.5}, false}}) {
        SCOPED_TRACE(c.name);
        Stage stage{400, 400};
        Renderer cached{gameFilesDir()}, anew{gameFilesDir()};
        anew.drawEverythingAnew(true);
        Compositor compositor, reference;
        auto button = [&](Point at) -> Element& {
            Element& e = stage.addChild(std::make_unique<Element>());
            e.graphics().beginFill(
                Paint::linear({0, 0}, {0, 40}, {{0, Colour::hex(0x33aa44)}, {1, Colour::hex(0x116622)}}));
            e.graphics().drawRoundRect(0, 0, c.width, 40 + c.width / 2, 9);
            e.graphics().endFill();
            e.x = at.x;
            e.y = at.y;
            return e;
        };
        button(c.first);
        Element& second = button(c.second);
        const DrawList& list = cached.build(stage);
        ASSERT_EQ(list.quads.size(), 2u);
        EXPECT_EQ(list.quads[0].bitmap == list.quads[1].bitmap, c.shared);
        EXPECT_EQ(cached.rasterisedLastBuild(), c.shared ? 1 : 2);
        EXPECT_LE(largestDifference(compositor.composite(list), reference.composite(anew.build(stage))), 1);

        second.graphics().beginFill(0xffffff);
        second.graphics().drawCircle(30, 20, 8);
        second.graphics().endFill();
        const DrawList& changed = cached.build(stage);
        EXPECT_NE(changed.quads[0].bitmap, changed.quads[1].bitmap) << "its own picture once it differs";
        EXPECT_LE(largestDifference(compositor.composite(changed), reference.composite(anew.build(stage))),
                  1);
    }
}

// A text field built again with the same words laid out the same way (a popup shown once more)
// takes its picture back from the pool; other words, another colour or another box draw anew.
TEST(Raster, TextBuiltAgainTheSameWayTakesItsPictureBack) {
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t colour;
        double width;
        bool takenBack;
    };
    for (const Case& c : {Case{"the same", "Get ready!", 0xffffff, 180, true},
                          Case{"other words", "Go!", 0xffffff, 180, false},
                          Case{"another colour", "Get ready!", 0xffcc00, 180, false},
                          Case{"another box", "Get ready!", 0xffffff, 190, false}}) {
        SCOPED_TRACE(c.name);
        RenderFixture f;
        Renderer anew{gameFilesDir()};
        anew.drawEverythingAnew(true);
        Compositor reference;
        auto label = [&](const char* text, std::uint32_t colour, double width) {
            TextField& t =
                f.text(10.25, 20.5, width, 40, {"body", 24, Colour::hex(colour), TextAlign::Center, false});
            t.setText(text);
            return &t;
        };
        TextField* first = label("Get ready!", 0xffffff, 180);
        f.frame();
        f.stage.removeChild(*first);
        f.frame();
        label(c.text, c.colour, c.width);
        const Bitmap& shown = f.frame();
        EXPECT_EQ(f.renderer.rasterisedLastBuild(), c.takenBack ? 0 : 1);
        EXPECT_LE(largestDifference(shown, reference.composite(anew.build(f.stage))), 1);
    }
}

// A panel sliding in is drawn at the fraction of a pixel it comes to rest at, so it is drawn once:
// not again when it lands, nor when it slides in the same way another time. At rest it shows what
// drawing it anew would.
TEST(Raster, APanelSlidingInIsDrawnOnceWhereItComesToRest) {
    RenderFixture f;
    Renderer anew{gameFilesDir()};
    anew.drawEverythingAnew(true);
    Compositor reference;
    int drawn = 0;
    for (int showing = 0; showing < 2; ++showing) {
        Element& panel = f.box(10.3, 150.6, 120, 40, 0x3366ff, 7);
        panel.restingAt = Point{40.7, 60.35};
        for (int frame = 0; frame <= 10; ++frame) {
            panel.y = 150.6 + (60.35 - 150.6) * frame / 10;
            panel.x = 10.3 + (40.7 - 10.3) * frame / 10;
            if (frame == 10) panel.restingAt.reset();
            f.frame();
            drawn += f.renderer.rasterisedLastBuild();
        }
        const Bitmap& atRest = f.frame();
        drawn += f.renderer.rasterisedLastBuild();
        EXPECT_LE(largestDifference(atRest, reference.composite(anew.build(f.stage))), 1);
        f.stage.removeChild(panel);
        f.frame();
    }
    EXPECT_EQ(drawn, 1);
}

// An element under paintAhead keeps its pictures while covered, however long: the menu under the
// end of a challenge is ready the moment the challenge goes.
TEST(Raster, ACoveredElementUnderPaintAheadKeepsItsPicture) {
    RenderFixture f;
    Element& under = f.box(60, 60, 40, 40, 0xff0000, 4);
    under.paintAhead = true;
    std::shared_ptr<const Bitmap> first = f.renderer.build(f.stage).quads.at(0).bitmap;
    Element& cover = f.box(10, 10, 170, 170, 0x00ff00, 16);
    std::size_t dropped = 0;
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_EQ(f.renderer.build(f.stage).quads.size(), 1u) << "only the cover is drawn";
        dropped += f.renderer.rasterStatsLastBuild().droppedBytes;
    }
    EXPECT_EQ(dropped, 0u);
    cover.visible = false;
    const DrawList& uncovered = f.renderer.build(f.stage);
    ASSERT_EQ(uncovered.quads.size(), 1u);
    EXPECT_EQ(uncovered.quads[0].bitmap, first);
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 0);
}

// A screen under a whole screen in front (pictures of more than three stages' pixels) lets its
// pictures go at once, not into the pool, so the two screens never hold their pictures together;
// under a smaller cover it keeps them for a third of a second.
TEST(Raster, PicturesUnderAWholeScreenLeaveAtOnce) {
    for (int covers : {1, 4}) {
        RenderFixture f;
        f.box(60, 60, 40, 40, 0xff0000, 4);
        std::shared_ptr<const Bitmap> under = f.renderer.build(f.stage).quads.at(0).bitmap;
        for (int i = 0; i < covers; ++i) f.box(0, 0, 200, 200, 0x00ff00 + i, 4);
        std::size_t dropped = 0;
        for (int frame = 0; frame < 5; ++frame) {
            f.renderer.build(f.stage);
            dropped += f.renderer.rasterStatsLastBuild().droppedBytes;
        }
        const bool letGo = covers > 1;
        EXPECT_EQ(dropped, letGo ? under->pixels.size() : 0u) << covers << " covers";

        while (f.stage.numChildren() > 1) {
            f.stage.removeChildAt(1);
            f.stage.sweep();
        }
        const DrawList& uncovered = f.renderer.build(f.stage);
        ASSERT_EQ(uncovered.quads.size(), 1u) << covers << " covers";
        EXPECT_EQ(uncovered.quads[0].bitmap == under, !letGo) << covers << " covers";
        EXPECT_EQ(f.renderer.rasterisedLastBuild(), letGo ? 1 : 0) << covers << " covers";
    }
}

// A flat rectangle whose edges fall on whole pixels (or off the stage) is filled without a picture,
// and shows the same pixels as its drawn picture; any other is drawn as before.
TEST(Raster, FlatRectangleWithWholePixelEdgesIsFilledWithoutAPicture) {
    struct Case {
        const char* name;
        double x, width, rotation, lineWidth;
        bool flat;
    };
    for (const Case& c :
         {Case{"dim wider than the stage", -50.25, 300.5, 0, 0, true},
          Case{"whole pixels", 30, 100, 0, 0, true}, Case{"half-pixel edge", 30.5, 100, 0, 0, false},
          Case{"turned", 30, 100, 10, 0, false}, Case{"outlined", 30, 100, 0, 2, false}}) {
        RenderFixture f;
        f.box(20, 20, 60, 60, 0xff0000);
        auto dim = std::make_unique<Element>();
        if (c.lineWidth > 0) dim->graphics().lineStyle(c.lineWidth, 0xffffff);
        dim->graphics().beginFill(0x000000, 0.8);
        dim->graphics().drawRect(0, 0, c.width, 150);
        dim->graphics().endFill();
        dim->x = c.x;
        dim->y = 10;
        dim->rotation = c.rotation;
        dim->alpha = 0.75;
        f.add(std::move(dim));

        const DrawList& list = f.renderer.build(f.stage);
        ASSERT_EQ(list.quads.size(), 2u) << c.name;
        EXPECT_EQ(list.quads[1].fill.has_value(), c.flat) << c.name;
        EXPECT_EQ(list.quads[1].bitmap == nullptr, c.flat) << c.name;
        const Bitmap cached = f.compositor.composite(list);
        f.renderer.drawEverythingAnew(true);
        const Bitmap& drawn = f.compositor.composite(f.renderer.build(f.stage));
        int worst = 0;
        for (size_t i = 0; i < drawn.pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(drawn.pixels[i]) - int(cached.pixels[i])));
        EXPECT_LE(worst, 1) << c.name;
    }
}

TEST(Raster, RectangularMaskBecomesTheClipOfTheSubtree) {
    RenderFixture f;
    Element& content = f.box(0, 0, 200, 200, 0xff0000);
    content.addChild(std::make_unique<Element>());
    Element& inner = *content.getChildAt(0);
    inner.graphics().beginFill(0x0000ff);
    inner.graphics().drawRect(0, 0, 200, 20);
    inner.graphics().endFill();
    Element& mask = f.box(50, 40, 100, 80, 0xffffff);
    mask.scaleX = 0.5;  // axis-aligned scaling keeps it a rectangle on screen
    content.setMask(&mask);

    const DrawList& list = f.renderer.build(f.stage);
    ASSERT_EQ(list.quads.size(), 2u);
    for (const DrawQuad& q : list.quads) {
        ASSERT_TRUE(q.clip.has_value());
        EXPECT_DOUBLE_EQ(q.clip->x, 50);
        EXPECT_DOUBLE_EQ(q.clip->width, 50);
        EXPECT_DOUBLE_EQ(q.clip->height, 80);
    }
    const Bitmap& frame = f.compositor.composite(list);
    EXPECT_EQ(pixelAt(frame, 75, 80).r, 255);
    EXPECT_TRUE(isBlack(pixelAt(frame, 120, 80)));
    EXPECT_TRUE(isBlack(pixelAt(frame, 75, 10)));
    EXPECT_TRUE(isBlack(pixelAt(frame, 75, 130)));
}

TEST(Raster, ShapedMaskCutsTheSubtreeIntoOnePicture) {
    RenderFixture f;
    Element& content = f.box(0, 0, 200, 200, 0xff0000);
    auto disc = std::make_unique<Element>();
    disc->graphics().beginFill(0xffffff);
    disc->graphics().drawCircle(100, 100, 50);
    disc->graphics().endFill();
    Element& mask = f.add(std::move(disc));
    content.setMask(&mask);

    const DrawList& list = f.renderer.build(f.stage);
    ASSERT_EQ(list.quads.size(), 1u);
    auto picture = list.quads[0].bitmap;
    const Bitmap& frame = f.compositor.composite(list);
    EXPECT_EQ(pixelAt(frame, 100, 100).r, 255);
    EXPECT_EQ(pixelAt(frame, 100, 55).r, 255);
    EXPECT_TRUE(isBlack(pixelAt(frame, 60, 60)));  // inside the disc's box, outside the disc
    EXPECT_TRUE(isBlack(pixelAt(frame, 10, 10)));

    f.renderer.build(f.stage);
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 0);
    mask.x = 10;
    EXPECT_NE(f.renderer.build(f.stage).quads[0].bitmap, picture);
}

// A red part cut by a disc, both in one holder (a popup's box) at (x, y): the holder and the mask.
std::pair<Element&, Element&> maskedPartIn(RenderFixture& f, double x, double y) {
    Element& holder = f.add(std::make_unique<Element>());
    Element& content = holder.addChild(std::make_unique<Element>());
    content.graphics().beginFill(0xff0000);
    content.graphics().drawRect(0, 0, 80, 60);
    content.graphics().endFill();
    Element& mask = holder.addChild(std::make_unique<Element>());
    mask.graphics().beginFill(0xffffff);
    mask.graphics().drawCircle(40, 30, 28);
    mask.graphics().endFill();
    content.setMask(&mask);
    holder.x = x;
    holder.y = y;
    return {holder, mask};
}

// A masked part and its mask inside one box that slides in from beyond the stage's edge, as a
// popup's box rises: painted once, then only placed, and showing what a picture drawn there anew
// shows.
TEST(Raster, AMaskedPartSlidingWithItsMaskIsPaintedOnce) {
    auto build = [](RenderFixture& f, double y) { return maskedPartIn(f, 60.25, y); };
    RenderFixture f;
    auto [holder, mask] = build(f, 170.4);  // half of it below the stage
    f.frame();
    int painted = 0;
    for (double y = 170.4; y > 100; y -= 7.3) {
        holder.y = y;
        f.frame();
        painted += f.renderer.rasterisedLastBuild();
    }
    EXPECT_EQ(painted, 0) << "only placed again as it slides";
    RenderFixture fresh;
    build(fresh, holder.y);
    EXPECT_LE(largestDifference(f.frame(), fresh.frame()), 1);

    mask.x = 5;  // the mask moves over the part: another cut
    f.frame();
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 1);
}

// A masked part whose popup shrinks away (a tween scales its holder) is resampled from the picture
// drawn at rest, not painted again every frame; the same change of scale with nothing scaling it is
// painted again, sharp.
TEST(Raster, AMaskedPartShrinkingWithItsPopupIsResampledNotPaintedAgain) {
    RenderFixture f;
    Element& holder = maskedPartIn(f, 60, 50).first;
    f.frame();

    holder.scaling = true;
    int painted = 0;
    for (double scale = 0.95; scale > 0.3; scale -= 0.1) {
        holder.scaleX = holder.scaleY = scale;
        const Bitmap& frame = f.frame();
        painted += f.renderer.rasterisedLastBuild();
        EXPECT_EQ(pixelAt(frame, 60 + int(40 * scale), 50 + int(30 * scale)).r, 255) << scale;
    }
    EXPECT_EQ(painted, 0) << "resampled while it shrinks";
    holder.scaleX = holder.scaleY = 1.5;  // grown past what resampling shows well
    f.frame();
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 1);

    holder.scaling = false;
    holder.scaleX = holder.scaleY = 0.5;
    f.frame();
    EXPECT_EQ(f.renderer.rasterisedLastBuild(), 1) << "at rest it is drawn as shown";
}

TEST(Raster, GradientsAndStrokesAreDrawn) {
    RenderFixture f;
    auto e = std::make_unique<Element>();
    e->graphics().beginFill(
        Paint::linear({0, 0}, {200, 0}, {{0, Colour::hex(0x000000)}, {1, Colour::hex(0xffffff)}}));
    e->graphics().drawRect(0, 0, 200, 100);
    e->graphics().endFill();
    e->graphics().lineStyle(10, 0x00ff00);
    e->graphics().moveTo(0, 150);
    e->graphics().lineTo(200, 150);
    f.add(std::move(e));
    const Bitmap& frame = f.frame();
    EXPECT_LT(pixelAt(frame, 10, 50).r, pixelAt(frame, 100, 50).r);
    EXPECT_LT(pixelAt(frame, 100, 50).r, pixelAt(frame, 190, 50).r);
    EXPECT_EQ(pixelAt(frame, 100, 150).g, 255);
    EXPECT_TRUE(isBlack(pixelAt(frame, 100, 170)));
}

}  // namespace
}  // namespace vimble::test
