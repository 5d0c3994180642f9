// Draws each quad of the list as its own texture on the window's renderer.
#pragma once

#include <SDL.h>

#include <optional>

#include "backends/sdl/Presenter.hpp"
#include "backends/sdl/TextureCache.hpp"

namespace vimble {

class GeometryPresenter : public Presenter {
public:
    GeometryPresenter(SDL_Renderer* renderer, bool premultiplied);
    void draw(const DrawList& list) override;
    void present() override { SDL_RenderPresent(renderer_); }
    std::string_view name() const override { return "geometry"; }
    const TextureCache& cache() const { return cache_; }

private:
    void setClip(const std::optional<Rect>& clip);
    void drawQuad(const DrawQuad& quad, SDL_Texture* texture);
    void fillRectangle(const DrawQuad& quad);

    SDL_Renderer* renderer_;
    TextureCache cache_;
    std::optional<SDL_Rect> clip_;
};

}  // namespace vimble
