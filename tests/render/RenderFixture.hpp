// A stage with a renderer and a compositor, and pixel reading for the drawing tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "backends/render/Compositor.hpp"
#include "backends/render/Renderer.hpp"
#include "runtime/core/GameFiles.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble::test {

// One pixel, alpha undone, in 0..255.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline Rgba pixelAt(const Bitmap& frame, int x, int y) {
    const auto* p =
        reinterpret_cast<const std::uint32_t*>(frame.pixels.data() + static_cast<size_t>(y) * frame.stride);
    std::uint32_t v = p[x];
    int a = int(v >> 24);
    auto un = [a](int c) { return a == 0 ? 0 : (c * 255 + a / 2) / a; };
    return {un(int((v >> 16) & 0xFF)), un(int((v >> 8) & 0xFF)), un(int(v & 0xFF)), a};
}

// Pixels in the rectangle that are not the given colour (within a small tolerance).
inline int inkAgainst(const Bitmap& frame, int x0, int y0, int x1, int y1, Rgba background) {
    // Only the part of the rectangle that lies on the frame.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, frame.width), y1 = std::min(y1, frame.height);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgba p = pixelAt(frame, x, y);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) >
                24)
                ++n;
        }
    return n;
}

struct RenderFixture {
    Stage stage{200, 200};
    Renderer renderer{gameFilesDir()};
    Compositor compositor;

    RenderFixture() { stage.setTextEngine(&renderer.textEngine()); }
    ~RenderFixture() { stage.setTextEngine(nullptr); }

    const Bitmap& frame() { return compositor.composite(renderer.build(stage)); }

    Element& add(std::unique_ptr<Element> e) { return stage.addChild(std::move(e)); }
    Element& box(double x, double y, double w, double h, std::uint32_t rgb, double radius = 0) {
        auto e = std::make_unique<Element>();
        e->graphics().beginFill(rgb);
        e->graphics().drawRoundRect(0, 0, w, h, radius);
        e->graphics().endFill();
        e->x = x;
        e->y = y;
        return stage.addChild(std::move(e));
    }
    TextField& text(double x, double y, double w, double h, TextFormat f) {
        auto t = std::make_unique<TextField>();
        t->setFormat(std::move(f));
        t->setBox({0, 0, w, h});
        t->x = x;
        t->y = y;
        return stage.addChild(std::move(t));
    }
};

}  // namespace vimble::test
