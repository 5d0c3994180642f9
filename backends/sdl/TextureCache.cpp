// Bitmap uploads, with the premultiplied-to-straight conversion where the renderer needs it.
#include "backends/sdl/TextureCache.hpp"

#include <algorithm>
#include <cstring>

namespace vimble {

SDL_BlendMode premultipliedBlendMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

bool supportsPremultipliedBlend(SDL_Renderer* renderer) {
    SDL_Texture* probe =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    bool ok = SDL_SetTextureBlendMode(probe, premultipliedBlendMode()) == 0;
    SDL_DestroyTexture(probe);
    return ok;
}

std::uint32_t straightAlpha(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto channel = [&](int shift) {
        std::uint32_t c = (p >> shift) & 0xFF;
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
    };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

TextureCache::TextureCache(SDL_Renderer* renderer, bool premultiplied)
    : renderer_(renderer),
      premultiplied_(premultiplied),
      blend_(premultiplied ? premultipliedBlendMode() : SDL_BLENDMODE_BLEND) {}

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::texture(const std::shared_ptr<const Bitmap>& bitmap) {
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 || bitmap->stride < bitmap->width * 4)
        return nullptr;
    if (bitmap->pixels.size() < static_cast<size_t>(bitmap->stride) * bitmap->height) return nullptr;
    Entry& e = entries_[bitmap.get()];
    e.lastFrame = frame_;
    if (e.texture && !e.owner.expired() && e.version == bitmap->version) return e.texture;
    e.owner = bitmap;
    return upload(e, *bitmap) ? e.texture : nullptr;
}

bool TextureCache::upload(Entry& e, const Bitmap& bitmap) {
    if (e.texture && (e.width != bitmap.width || e.height != bitmap.height)) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      bitmap.width, bitmap.height);
        if (!e.texture) return false;
        e.width = bitmap.width;
        e.height = bitmap.height;
        SDL_SetTextureBlendMode(e.texture, blend_);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    const void* pixels = bitmap.pixels.data();
    int pitch = bitmap.stride;
    if (!premultiplied_) {
        straight_.resize(static_cast<size_t>(bitmap.width) * bitmap.height);
        for (int y = 0; y < bitmap.height; ++y) {
            const std::uint8_t* row = bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.stride;
            std::uint32_t* out = straight_.data() + static_cast<size_t>(y) * bitmap.width;
            for (int x = 0; x < bitmap.width; ++x) {
                std::uint32_t p;
                std::memcpy(&p, row + 4 * x, 4);
                out[x] = straightAlpha(p);
            }
        }
        pixels = straight_.data();
        pitch = bitmap.width * 4;
    }
    if (SDL_UpdateTexture(e.texture, nullptr, pixels, pitch) != 0) return false;
    e.version = bitmap.version;
    ++uploads_;
    return true;
}

void TextureCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.owner.expired() || frame_ - e.lastFrame > kUnusedFrames) {
            SDL_DestroyTexture(e.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vimble
