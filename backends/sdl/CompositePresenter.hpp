// Draws the frame in software with the compositor and shows it as one streaming texture.
#pragma once

#include <SDL.h>

#include "backends/render/Compositor.hpp"
#include "backends/sdl/Presenter.hpp"

namespace vimble {

class CompositePresenter : public Presenter {
public:
    explicit CompositePresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~CompositePresenter() override;
    CompositePresenter(const CompositePresenter&) = delete;
    CompositePresenter& operator=(const CompositePresenter&) = delete;

    void draw(const DrawList& list) override;
    // Nothing when the frame is the one already shown.
    void present() override;
    void showWholeNextFrame() override { changed_ = true; }
    std::string_view name() const override { return "composite"; }
    double compositedShare(const DrawList& list) const override {
        return shareOfStage(compositor_.changedAreas(), list.width, list.height);
    }

private:
    SDL_Renderer* renderer_;
    Compositor compositor_{Compositor::defaultThreads()};
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t uploaded_ = 0;  // the frame version the texture holds; 0: none yet
    bool changed_ = false;        // the texture holds a frame not shown yet
};

}  // namespace vimble
