// Composites the frame on the CPU and copies only its changed areas into the window's own pixels:
// the way to show the game where GL would itself run on the CPU.
#pragma once

#include <SDL.h>

#include <vector>

#include "backends/render/Compositor.hpp"
#include "backends/sdl/Presenter.hpp"

namespace vimble {

class SurfacePresenter : public Presenter {
public:
    // The window must have no renderer.
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

    void draw(const DrawList& list) override;
    // Pushes the rectangles draw() changed to the screen; nothing at all when none changed.
    void present() override;
    std::string_view name() const override { return "surface"; }
    double compositedShare(const DrawList& list) const override {
        return shareOfStage(compositor_.changedAreas(), list.width, list.height);
    }
    void showWholeNextFrame() override { shown_ = 0; }
    // The rectangles the last draw() copied and present() pushes, in window pixels.
    const std::vector<SDL_Rect>& changedRects() const { return rects_; }

private:
    SDL_Window* window_;
    Compositor compositor_;
    SDL_Surface* surface_ = nullptr;  // the window's, as last seen
    std::uint64_t shown_ = 0;         // the frame version the window holds; 0: none yet
    std::vector<SDL_Rect> rects_;
};

}  // namespace vimble
