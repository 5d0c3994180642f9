// One upload per frame: the compositor's frame, opaque, copied to the window.
#include "backends/sdl/CompositePresenter.hpp"

namespace vimble {

CompositePresenter::~CompositePresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void CompositePresenter::draw(const DrawList& list) {
    const Bitmap& frame = compositor_.composite(list);
    if (frame.width <= 0 || frame.height <= 0) return;
    if (!texture_ || frame.width != width_ || frame.height != height_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width, frame.height);
        if (!texture_) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        width_ = frame.width;
        height_ = frame.height;
    }
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.stride);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

}  // namespace vimble
