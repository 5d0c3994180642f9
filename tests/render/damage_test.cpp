// Compositing only what changed: the areas found between two draw lists, and frames that stay
// byte for byte those composited whole while a scene moves, turns, fades, reorders and strokes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "backends/render/CairoPaint.hpp"
#include "backends/render/FrameDamage.hpp"
#include "tests/render/RenderFixture.hpp"

namespace vimble::test {
namespace {

std::shared_ptr<Bitmap> picture(int w, int h, std::uint8_t grey = 0x80) {
    auto b = makeBitmap(w, h);
    std::fill(b->pixels.begin(), b->pixels.end(), grey);
    return b;
}

// The same picture drawn again with one pixel changed.
std::shared_ptr<const Bitmap> touchedUp(const Bitmap& b, int x, int y) {
    auto c = std::make_shared<Bitmap>(b);
    c->pixels[std::size_t(y) * c->stride + std::size_t(x) * 4] ^= 0xFF;
    return c;
}

DrawQuad placed(std::shared_ptr<const Bitmap> b, double x, double y) {
    DrawQuad q;
    q.bitmap = std::move(b);
    q.transform = Matrix::translate(x, y);
    return q;
}

bool covers(const std::vector<PixelBox>& areas, const PixelBox& r) {
    for (const PixelBox& a : areas)
        if (a.x <= r.x && a.y <= r.y && a.x + a.width >= r.x + r.width && a.y + a.height >= r.y + r.height)
            return true;
    return false;
}

TEST(FrameDamage, FindsTheAreasAChangeTouches) {
    const auto a = picture(20, 20), b = picture(30, 10), big = picture(150, 150);
    const PixelBox whole{0, 0, 200, 200};
    struct Case {
        const char* what;
        std::vector<DrawQuad> before, after;
        std::vector<PixelBox> mustCover;  // empty: nothing changed
        bool wholeStage = false;
    };
    DrawQuad faded = placed(a, 10, 10);
    faded.alpha = 0.5;
    DrawQuad clipped = placed(b, 100, 100);
    clipped.clip = Rect{100, 100, 10.5, 10};
    const std::vector<Case> cases = {
        {"nothing", {placed(a, 10, 10), placed(b, 100, 100)}, {placed(a, 10, 10), placed(b, 100, 100)}, {}},
        {"moved",
         {placed(a, 10, 10), placed(b, 100, 100)},
         {placed(a, 40, 10), placed(b, 100, 100)},
         {{10, 10, 20, 20}, {40, 10, 20, 20}}},
        {"moved by less than half a pixel", {placed(a, 10, 10)}, {placed(a, 10.25, 10)}, {}},
        {"moved by half a pixel", {placed(a, 10, 10)}, {placed(a, 10.5, 10)}, {{10, 10, 21, 20}}},
        {"faded", {placed(a, 10, 10)}, {faded}, {{10, 10, 20, 20}}},
        {"clipped", {placed(b, 100, 100)}, {clipped}, {{100, 100, 11, 10}}},
        {"drawn anew the same", {placed(a, 10, 10)}, {placed(picture(20, 20), 10, 10)}, {}},
        {"drawn anew otherwise",
         {placed(a, 10, 10)},
         {placed(picture(20, 20, 0x40), 10, 10)},
         {{10, 10, 20, 20}}},
        {"one pixel drawn anew",
         {placed(a, 10, 10), placed(b, 12, 12)},
         {placed(touchedUp(*a, 3, 4), 10, 10), placed(b, 12, 12)},
         {{13, 14, 1, 1}}},
        {"drawn anew larger", {placed(a, 10, 10)}, {placed(picture(30, 20), 10, 10)}, {{30, 10, 10, 20}}},
        {"added", {placed(a, 10, 10)}, {placed(a, 10, 10), placed(b, 60, 0)}, {{60, 0, 30, 10}}},
        {"removed", {placed(a, 10, 10), placed(b, 60, 0)}, {placed(a, 10, 10)}, {{60, 0, 30, 10}}},
        {"reordered",
         {placed(a, 10, 10), placed(b, 15, 15)},
         {placed(b, 15, 15), placed(a, 10, 10)},
         {{15, 15, 15, 10}}},
        {"half off the stage", {placed(a, 190, 190)}, {}, {{190, 190, 10, 10}}},
        {"most of the stage", {}, {placed(big, 0, 0)}, {}, true},
    };
    for (const Case& c : cases) {
        FrameDamage damage;
        DrawList list{200, 200, Colour::hex(0), c.before};
        EXPECT_EQ(damage.update(list), std::vector<PixelBox>{whole})
            << c.what << ": the first list is all new";
        list.quads = c.after;
        std::vector<PixelBox> areas = damage.update(list);
        if (c.wholeStage) {
            EXPECT_EQ(areas, std::vector<PixelBox>{whole}) << c.what;
            continue;
        }
        EXPECT_EQ(areas.empty(), c.mustCover.empty()) << c.what;
        for (const PixelBox& r : c.mustCover) EXPECT_TRUE(covers(areas, r)) << c.what;
        int covered = 0, needed = 0;
        for (const PixelBox& r : areas) covered += r.width * r.height;
        for (const PixelBox& r : c.mustCover) needed += r.width * r.height;
        EXPECT_LE(covered, 2 * needed + 100) << c.what << ": not much more than the change";
    }

    // Rows painted into the same picture later (painted ahead) leave nothing old to compare with.
    {
        FrameDamage damage;
        auto late = picture(20, 20);
        damage.update({200, 200, Colour::hex(0), {placed(late, 10, 10)}});
        late->pixels[0] ^= 0xFF;
        ++late->version;
        EXPECT_TRUE(
            covers(damage.update({200, 200, Colour::hex(0), {placed(late, 10, 10)}}), {10, 10, 20, 20}))
            << "painted in place";
    }

    FrameDamage damage;
    damage.update({200, 200, Colour::hex(0), {placed(a, 10, 10)}});
    EXPECT_EQ(damage.update({300, 200, Colour::hex(0), {placed(a, 10, 10)}}),
              (std::vector<PixelBox>{{0, 0, 300, 200}}))
        << "a new size redraws all";
    EXPECT_EQ(damage.update({300, 200, Colour::hex(0x102030), {placed(a, 10, 10)}}),
              (std::vector<PixelBox>{{0, 0, 300, 200}}))
        << "a new background redraws all";
}

// A scene that changes in every way a game's does, frame after frame, from a seed.
class RestlessScene {
public:
    explicit RestlessScene(RenderFixture& f) : f_(f) {
        f.stage.resize(240, 320);
        f.box(0, 0, 240, 320, 0x204030);  // an opaque backdrop, so hidden quads come and go too
        // An opaque picture (a gradient, so it is no flat fill) that hides what lies under it.
        auto panel = std::make_unique<Element>();
        panel->graphics().beginFill(
            Paint::linear({0, 0}, {0, 90}, {{0, Colour::hex(0x806020)}, {1, Colour::hex(0x402010)}}));
        panel->graphics().drawRect(0, 0, 150, 90);
        panel->graphics().endFill();
        panel->x = 40, panel->y = 120;
        pieces_.push_back(&f.add(std::move(panel)));
        for (int i = 0; i < 8; ++i)
            pieces_.push_back(&f.box(20 + 25 * i, 30 + 30 * i, 40, 30, 0x3050a0 + i * 0x1030, 6));
        Element& holder = f.box(60, 200, 120, 80, 0xc08040, 10);
        auto mask = std::make_unique<Element>();
        mask->graphics().beginFill(0xffffff);
        mask->graphics().drawCircle(120, 240, 35);
        mask->graphics().endFill();
        holder.setMask(&f.add(std::move(mask)));
        masked_ = &holder;
        dim_ = &f.box(0, 0, 240, 160, 0x000000);
        dim_->alpha = 0.6;
        auto trail = std::make_unique<Element>();
        trail->graphics().lineStyle(8, 0xffffff);
        trail->graphics().moveTo(30, 300);
        trail_ = &f.add(std::move(trail));
    }

    void change() {
        std::uniform_real_distribution<double> step(-6, 6);
        Element& p = *pieces_[pick(pieces_.size())];
        switch (pick(7)) {
            case 0:
                p.x += step(rng_), p.y += step(rng_);
                break;
            case 1:
                p.rotation += step(rng_) * 3;
                break;
            case 2:
                p.scaleX = p.scaleY = std::clamp(p.scaleX + step(rng_) / 20, 0.3, 2.0);
                break;
            case 3:
                p.alpha = std::clamp(p.alpha + step(rng_) / 10, 0.0, 1.0);
                break;
            case 4:
                f_.stage.setChildIndex(p, pick(f_.stage.numChildren()));
                break;
            case 5:
                p.visible = !p.visible;
                break;
            case 6:
                masked_->x += step(rng_);
                break;
        }
        if (frame_ % 10 == 0) {
            dim_->visible = pick(3) != 0;
            dim_->y = std::round(step(rng_)) * 4;
        }
        trail_->graphics().lineTo(30 + frame_ * 0.8, 300 - 40 * std::sin(frame_ / 9.0));
        ++frame_;
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    RenderFixture& f_;
    std::mt19937 rng_{13};
    std::vector<Element*> pieces_;
    Element* masked_ = nullptr;
    Element* dim_ = nullptr;
    Element* trail_ = nullptr;
    int frame_ = 0;
};

// The list with every quad clipped to the stage: the same pixels, but nothing counts as hiding
// what lies under it, so every quad is blended.
DrawList everyQuadBlended(const DrawList& list) {
    DrawList all = list;
    for (DrawQuad& q : all.quads)
        if (!q.clip) q.clip = Rect{0, 0, double(list.width), double(list.height)};
    return all;
}

TEST(ChangedAreas, EveryFrameIsTheFrameCompositedWhole) {
    RenderFixture f;
    RestlessScene scene(f);
    Compositor whole;
    int partial = 0;
    for (int frame = 0; frame < 300; ++frame) {
        scene.change();
        const DrawList& list = f.renderer.build(f.stage);
        const Bitmap& changed = f.compositor.composite(list);
        const Bitmap& reference = whole.composite(everyQuadBlended(list), Compositor::Redraw::Whole);
        ASSERT_EQ(changed.pixels.size(), reference.pixels.size());
        ASSERT_EQ(std::memcmp(changed.pixels.data(), reference.pixels.data(), changed.pixels.size()), 0)
            << "frame " << frame;
        const auto& areas = f.compositor.changedAreas();
        if (areas.size() != 1 || areas[0] != PixelBox{0, 0, 240, 320}) ++partial;
    }
    EXPECT_GT(partial, 100) << "most frames change only part of the stage";
}

// A window's own xRGB pixels, kept between frames, composited only where the list changed.
TEST(ChangedAreas, TheCallersPixelsHoldEveryFrameWhole) {
    RenderFixture f;
    RestlessScene scene(f);
    Compositor into, whole;
    const int width = 240, height = 320, stride = width * 4;
    std::vector<std::uint8_t> window(static_cast<size_t>(stride) * height, 0x5A);
    const PixelTarget target{window.data(), width, height, stride, true};
    for (int frame = 0; frame < 120; ++frame) {
        scene.change();
        const DrawList& list = f.renderer.build(f.stage);
        into.compositeInto(list, target);
        const Bitmap& reference = whole.composite(everyQuadBlended(list), Compositor::Redraw::Whole);
        int wrong = 0;
        for (size_t i = 0; i < window.size(); i += 4)
            wrong += std::memcmp(&window[i], &reference.pixels[i], 3) != 0;  // the alpha byte is unused
        ASSERT_EQ(wrong, 0) << "frame " << frame;
    }
    const DrawList& still = f.renderer.build(f.stage);
    into.compositeInto(still, target);
    EXPECT_TRUE(into.changedAreas().empty()) << "nothing changed, nothing composited";
}

TEST(ChangedAreas, AFrameWithoutChangesCompositesNothing) {
    RenderFixture f;
    f.box(10, 10, 50, 50, 0xff0000, 8);
    const std::uint64_t first = f.frame().version;
    EXPECT_EQ(f.frame().version, first);
    EXPECT_TRUE(f.compositor.changedAreas().empty());
    f.stage.getChildAt(0)->x = 20;
    EXPECT_GT(f.frame().version, first);
    EXPECT_FALSE(f.compositor.changedAreas().empty());
}

}  // namespace
}  // namespace vimble::test
