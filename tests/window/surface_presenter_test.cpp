// Frames composited into the window's own pixels: only what changed is copied and pushed, and the
// presenter is chosen from what the renderer really draws with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "backends/render/Compositor.hpp"
#include "backends/sdl/GlProbe.hpp"
#include "backends/sdl/PresenterChoice.hpp"
#include "backends/sdl/SurfacePresenter.hpp"

namespace vimble {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;

std::shared_ptr<Bitmap> square(int side, std::uint32_t argb) {
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = side;
    b->stride = side * 4;
    b->pixels.resize(static_cast<size_t>(b->stride) * side);
    for (size_t i = 0; i < b->pixels.size(); i += 4) std::memcpy(&b->pixels[i], &argb, 4);
    b->version = 1;
    return b;
}

DrawList listOf(std::vector<DrawQuad> quads) {
    DrawList list;
    list.width = kWidth;
    list.height = kHeight;
    list.background = Colour::hex(0x204060);
    list.quads = std::move(quads);
    return list;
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

TEST(PresenterChoice, FollowsWhatTheRendererReallyDrawsWith) {
    struct Case {
        const char* wanted;
        const char* renderer;
        const char* gl;
        PresenterKind kind;
    };
    const Case cases[] = {
        {"", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", PresenterKind::Surface},
        {"", "opengles2", "softpipe", PresenterKind::Surface},
        {"", "opengl", "Software Rasterizer", PresenterKind::Surface},
        {"", "opengl", "Mesa DRI swrast", PresenterKind::Surface},
        {"", "software", "", PresenterKind::Surface},
        {"", "", "", PresenterKind::Surface},
        {"", "opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", PresenterKind::Geometry},
        {"", "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PresenterKind::Geometry},
        {"", "metal", "", PresenterKind::Geometry},
        {"geometry", "opengl", "llvmpipe", PresenterKind::Geometry},
        {"composite", "opengl", "llvmpipe", PresenterKind::Composite},
        {"surface", "opengl", "NVIDIA GeForce GTX 1080/PCIe/SSE2", PresenterKind::Surface},
    };
    for (const Case& c : cases) {
        PresenterChoice choice = choosePresenterKind(c.wanted, c.renderer, c.gl);
        EXPECT_EQ(choice.kind, c.kind)
            << c.wanted << " / " << c.renderer << " / " << c.gl << ": " << choice.why;
        EXPECT_FALSE(choice.why.empty());
    }
}

TEST(GlProbeCache, RemembersTheAnswerForTheSameDisplayOnly) {
    const auto file = std::filesystem::path(testing::TempDir()) / "gl-renderer-test";
    std::filesystem::remove(file);
    EXPECT_EQ(readGlProbeCache(file, "x11 :0"), std::nullopt) << "no file yet";
    writeGlProbeCache(file, "x11 :0", "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(readGlProbeCache(file, "x11 :0"), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(readGlProbeCache(file, "x11 :1"), std::nullopt) << "another display may have another GPU";
    writeGlProbeCache(file, "x11 :1", "AMD Radeon RX 6600");
    EXPECT_EQ(readGlProbeCache(file, "x11 :1"), "AMD Radeon RX 6600");
    EXPECT_EQ(readGlProbeCache(file, "x11 :0"), std::nullopt) << "the last display's answer alone is kept";
    writeGlProbeCache(file, "x11 :1", "two\nlines");
    EXPECT_EQ(readGlProbeCache(file, "x11 :1"), "AMD Radeon RX 6600") << "a name that would break the file";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace vimble
