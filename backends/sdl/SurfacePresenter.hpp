// Composites the frame on the CPU straight into the window's own pixels and pushes only the
// rectangles that changed: the way to show the game where GL would itself run on the CPU.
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
    // The window system lost what it showed (uncovered): the window's pixels, still ours, go out whole.
    void showWholeNextFrame() override { pushWhole_ = true; }
    // The rectangles the last draw() changed and present() pushes, in window pixels.
    const std::vector<SDL_Rect>& changedRects() const { return rects_; }

private:
    // Where the window's pixels are not the compositor's 32-bit layout at the list's size: the
    // compositor's own frame, converted area by area.
    void copyFromFrame(const DrawList& list, SDL_Surface* surface);

    SDL_Window* window_;
    Compositor compositor_{Compositor::defaultThreads()};
    SDL_Surface* surface_ = nullptr;  // the window's, as last seen: another one holds nothing yet
    bool pushWhole_ = true;
    std::uint64_t shown_ = 0;  // copying: the frame version the window holds
    std::vector<SDL_Rect> rects_;
};

}  // namespace vimble
