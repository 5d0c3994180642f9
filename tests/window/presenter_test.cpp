// The window's presenters show what the compositor's screenshots show; the one that composites into
// the window's own pixels copies and pushes only what changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/render/Compositor.hpp"
#include "backends/sdl/CompositePresenter.hpp"
#include "backends/sdl/GeometryPresenter.hpp"
#include "backends/sdl/SurfacePresenter.hpp"
#include "backends/sdl/TextureCache.hpp"

namespace vimble {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 160;

// Premultiplied pixels whose alpha runs from clear to opaque across the picture, with a colour
// that changes down it: every blend mistake (straight versus premultiplied, alpha applied twice)
// shows somewhere.
std::shared_ptr<Bitmap> gradient(int w, int h) {
    auto b = std::make_shared<Bitmap>();
    b->width = w;
    b->height = h;
    b->stride = w * 4;
    b->pixels.resize(static_cast<size_t>(b->stride) * h);
    b->version = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = static_cast<std::uint32_t>(255 * x / (w - 1));
            std::uint32_t r = 255, g = static_cast<std::uint32_t>(255 * y / (h - 1)), bl = 60;
            std::uint32_t p = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (bl * a / 255);
            std::memcpy(&b->pixels[static_cast<size_t>(y) * b->stride + 4 * x], &p, 4);
        }
    return b;
}

struct SoftwareTarget {
    SoftwareTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::uint32_t pixel(int x, int y) const {
        std::uint32_t p;
        std::memcpy(&p, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + 4 * x, 4);
        return p;
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

std::uint32_t framePixel(const Bitmap& frame, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, &frame.pixels[static_cast<size_t>(y) * frame.stride + 4 * x], 4);
    return p;
}

struct Difference {
    int max = 0;
    double mean = 0;
};

Difference compare(const SoftwareTarget& window, const Bitmap& frame) {
    Difference d;
    double total = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t a = window.pixel(x, y), b = framePixel(frame, x, y);
            for (int shift : {16, 8, 0}) {
                int diff =
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                d.max = std::max(d.max, diff);
                total += diff;
            }
        }
    d.mean = total / (kWidth * kHeight * 3);
    return d;
}

DrawList listOf(std::vector<DrawQuad> quads) {
    DrawList list;
    list.width = kWidth;
    list.height = kHeight;
    list.background = Colour::hex(0x204060);
    list.quads = std::move(quads);
    return list;
}

TEST(GeometryPresenter, MatchesTheCompositorOnTheSoftwareRenderer) {
    auto art = gradient(40, 30);
    struct Case {
        const char* what;
        std::vector<DrawQuad> quads;
        int maxDiff;      // per channel, anywhere
        double meanDiff;  // per channel, over the frame
    };
    const Case cases[] = {
        {"translated to whole pixels, as the compositor rounds",
         {{art, Matrix::translate(10.4, 20.6), 1, {}}},
         3,
         0.2},
        {"faded to half", {{art, Matrix::translate(60, 10), 0.5, {}}}, 3, 0.2},
        {"overlapping, in order",
         {{art, Matrix::translate(20, 20), 1, {}}, {art, Matrix::translate(35, 30), 0.8, {}}},
         4,
         0.2},
        {"clipped by a rectangular mask", {{art, Matrix::translate(5, 55), 1, Rect{15, 60, 20, 10}}}, 3, 0.2},
        // Resampling differs between the two at the edges, so these are held to the average.
        {"scaled", {{art, Matrix::translate(10, 80) * Matrix::scale(2, 1.5), 1, {}}}, 128, 1.0},
        {"rotated", {{art, Matrix::translate(90, 60) * Matrix::rotate(30), 1, {}}}, 255, 2.0},
    };
    for (const Case& c : cases) {
        DrawList list = listOf(c.quads);
        SoftwareTarget window;
        ASSERT_NE(window.renderer, nullptr) << SDL_GetError();
        GeometryPresenter presenter(window.renderer, supportsPremultipliedBlend(window.renderer));
        presenter.draw(list);
        SDL_RenderPresent(window.renderer);
        Compositor compositor;
        Difference d = compare(window, compositor.composite(list));
        EXPECT_LE(d.max, c.maxDiff) << c.what;
        EXPECT_LE(d.mean, c.meanDiff) << c.what;
    }
}

TEST(CompositePresenter, UploadingOnlyTheChangedAreasShowsEveryFrameWhole) {
    auto art = gradient(40, 30);
    SoftwareTarget window;
    ASSERT_NE(window.renderer, nullptr) << SDL_GetError();
    CompositePresenter presenter(window.renderer);
    const std::vector<std::vector<DrawQuad>> frames = {
        {{art, Matrix::translate(10, 10), 1, {}}, {art, Matrix::translate(60, 40), 1, {}}},
        {{art, Matrix::translate(10, 10), 1, {}}, {art, Matrix::translate(75, 48), 1, {}}},
        {{art, Matrix::translate(10, 10), 1, {}}, {art, Matrix::translate(75, 48), 1, {}}},
        {{art, Matrix::translate(10, 10), 0.5, {}}},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        DrawList list = listOf(frames[i]);
        presenter.draw(list);
        SDL_RenderPresent(window.renderer);
        Compositor whole;
        Difference d = compare(window, whole.composite(list, Compositor::Redraw::Whole));
        EXPECT_EQ(d.max, 0) << "frame " << i;
    }
}

TEST(TextureCache, UploadsABitmapAgainOnlyWhenItChanges) {
    SoftwareTarget window;
    GeometryPresenter presenter(window.renderer, false);
    auto art = gradient(8, 8);
    DrawList list = listOf({{art, Matrix::translate(1, 1), 1, {}}, {art, Matrix::translate(20, 1), 1, {}}});

    presenter.draw(list);
    presenter.draw(list);
    EXPECT_EQ(presenter.cache().uploads(), 1u) << "one bitmap shown twice, over two frames";

    ++art->version;
    presenter.draw(list);
    EXPECT_EQ(presenter.cache().uploads(), 2u) << "its pixels changed";

    list.quads.clear();
    art.reset();
    presenter.draw(list);
    EXPECT_EQ(presenter.cache().size(), 0u) << "the bitmap is gone, so is its texture";
}

TEST(TextureCache, ConvertsPremultipliedPixelsToStraightAlpha) {
    struct Case {
        std::uint32_t premultiplied, straight;
    };
    const Case cases[] = {
        {0x00000000, 0x00000000}, {0xFF123456, 0xFF123456}, {0x80800000, 0x80FF0000},
        {0x40201008, 0x40804020}, {0x01010101, 0x01FFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(straightAlpha(c.premultiplied), c.straight) << std::hex << c.premultiplied;
}

// A flat square of one premultiplied colour.
std::shared_ptr<Bitmap> square(int side, std::uint32_t argb) {
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = side;
    b->stride = side * 4;
    b->pixels.resize(static_cast<size_t>(b->stride) * side);
    for (size_t i = 0; i < b->pixels.size(); i += 4) std::memcpy(&b->pixels[i], &argb, 4);
    b->version = 1;
    return b;
}

// A window of SDL's dummy video driver, whose window surface is plain memory.
struct DummyWindow {
    explicit DummyWindow(int width = kWidth, int height = kHeight) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (ok) window = SDL_CreateWindow("test", 0, 0, width, height, 0);
    }
    ~DummyWindow() {
        if (window) SDL_DestroyWindow(window);
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::uint32_t pixel(int x, int y) const {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        std::uint32_t p;
        std::memcpy(&p, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x, 4);
        return p & 0xFFFFFF;
    }
    bool ok = false;
    SDL_Window* window = nullptr;
};

int pixelArea(const std::vector<SDL_Rect>& rects) {
    int area = 0;
    for (const SDL_Rect& r : rects) area += r.w * r.h;
    return area;
}

TEST(SurfacePresenter, CopiesOnlyWhatChangedAndEveryFrameShowsWhole) {
    DummyWindow window;
    ASSERT_NE(window.window, nullptr) << SDL_GetError();
    SurfacePresenter presenter(window.window);
    auto red = square(10, 0xFFC02020);
    auto glass = square(10, 0x80004000);  // half-transparent, premultiplied
    struct Frame {
        const char* what;
        std::vector<DrawQuad> quads;
        int maxPushed;  // pixels pushed to the screen at most; -1: the whole window
    };
    const Frame frames[] = {
        {"the first frame goes out whole", {{red, Matrix::translate(10, 10), 1, {}}}, -1},
        {"nothing changed: nothing is pushed", {{red, Matrix::translate(10, 10), 1, {}}}, 0},
        {"one square moves: one box round its old and new places",
         {{red, Matrix::translate(30, 10), 1, {}}},
         32 * 12},
        {"a translucent square over it",
         {{red, Matrix::translate(30, 10), 1, {}}, {glass, Matrix::translate(35, 15), 1, {}}},
         12 * 12},
        {"the same again",
         {{red, Matrix::translate(30, 10), 1, {}}, {glass, Matrix::translate(35, 15), 1, {}}},
         0},
    };
    for (const Frame& f : frames) {
        DrawList list = listOf(f.quads);
        presenter.draw(list);
        presenter.present();
        if (f.maxPushed < 0)
            EXPECT_EQ(pixelArea(presenter.changedRects()), kWidth * kHeight) << f.what;
        else
            EXPECT_LE(pixelArea(presenter.changedRects()), f.maxPushed) << f.what;
        Compositor whole;
        const Bitmap& expected = whole.composite(list, Compositor::Redraw::Whole);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t p;
                std::memcpy(&p, &expected.pixels[static_cast<size_t>(y) * expected.stride + 4 * x], 4);
                wrong += window.pixel(x, y) != (p & 0xFFFFFF);
            }
        EXPECT_EQ(wrong, 0) << f.what;
    }
    presenter.showWholeNextFrame();  // uncovered: the window's pixels are gone
    presenter.draw(listOf(frames[4].quads));
    EXPECT_EQ(pixelArea(presenter.changedRects()), kWidth * kHeight);
}

// A list of another size than the window (a resize on its way): the part that fits is shown.
TEST(SurfacePresenter, AListOfAnotherSizeShowsWhereItFits) {
    DummyWindow window(100, 80);
    ASSERT_NE(window.window, nullptr) << SDL_GetError();
    SurfacePresenter presenter(window.window);
    DrawList list = listOf({{square(10, 0xFFC02020), Matrix::translate(85, 70), 1, {}}});
    presenter.draw(list);
    EXPECT_EQ(pixelArea(presenter.changedRects()), 100 * 80);
    Compositor whole;
    const Bitmap& expected = whole.composite(list);
    for (auto [x, y] : {std::pair{0, 0}, {90, 75}, {99, 79}, {84, 69}}) {
        std::uint32_t p;
        std::memcpy(&p, &expected.pixels[static_cast<size_t>(y) * expected.stride + 4 * x], 4);
        EXPECT_EQ(window.pixel(x, y), p & 0xFFFFFF) << x << ", " << y;
    }
    presenter.draw(list);
    EXPECT_TRUE(presenter.changedRects().empty());
}

}  // namespace
}  // namespace vimble
