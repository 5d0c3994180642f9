// The compositor's frame, opaque, copied to the window; only the areas that changed are uploaded.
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
        uploaded_ = 0;
    }
    if (frame.version != uploaded_) {
        // A new texture holds nothing yet: it takes the whole frame whatever changed.
        std::vector<PixelBox> whole{{0, 0, frame.width, frame.height}};
        const auto& areas = uploaded_ == 0 ? whole : compositor_.changedAreas();
        for (const PixelBox& b : areas) {
            SDL_Rect r{b.x, b.y, b.width, b.height};
            const std::uint8_t* first =
                frame.pixels.data() + std::size_t(b.y) * frame.stride + std::size_t(b.x) * 4;
            SDL_UpdateTexture(texture_, &r, first, frame.stride);
        }
        uploaded_ = frame.version;
        changed_ = true;
    }
    if (changed_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void CompositePresenter::present() {
    if (!changed_) return;
    SDL_RenderPresent(renderer_);
    changed_ = false;
}

}  // namespace vimble
