// The window's copies of the renderer's bitmaps, uploaded once and again only when they change.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backends/render/DrawList.hpp"

namespace vimble {

class TextureCache {
public:
    // premultiplied: textures keep the bitmaps' premultiplied pixels (drawn with a premultiplied
    // blend); otherwise pixels are converted to straight alpha on upload, for renderers that refuse
    // a custom blend mode (SDL's software renderer).
    TextureCache(SDL_Renderer* renderer, bool premultiplied);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture showing this bitmap's current pixels, or nullptr when it cannot be made.
    SDL_Texture* texture(const std::shared_ptr<const Bitmap>& bitmap);
    // Call once per frame: drops textures whose bitmap is gone or that went unused for a while.
    void endFrame();

    SDL_BlendMode blendMode() const { return blend_; }
    bool premultiplied() const { return premultiplied_; }
    std::uint64_t uploads() const { return uploads_; }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Bitmap> owner;  // a new bitmap at a freed one's address is not the same
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };
    static constexpr std::uint64_t kUnusedFrames = 600;

    bool upload(Entry& e, const Bitmap& bitmap);

    SDL_Renderer* renderer_;
    bool premultiplied_;
    SDL_BlendMode blend_;
    std::unordered_map<const Bitmap*, Entry> entries_;
    std::vector<std::uint32_t> straight_;  // scratch for the conversion
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
};

// The blend of premultiplied pixels: dst = src + dst * (1 - srcAlpha).
SDL_BlendMode premultipliedBlendMode();
// Whether this renderer draws textures with premultipliedBlendMode().
bool supportsPremultipliedBlend(SDL_Renderer* renderer);
// One premultiplied ARGB pixel in straight alpha.
std::uint32_t straightAlpha(std::uint32_t premultiplied);

}  // namespace vimble
