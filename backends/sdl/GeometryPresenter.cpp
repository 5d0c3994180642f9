// Quads as textures: a plain copy for the common unrotated case, two triangles otherwise.
#include "backends/sdl/GeometryPresenter.hpp"

#include <algorithm>
#include <cmath>

namespace vimble {

namespace {

constexpr double kTolerance = 1e-6;

Uint8 toByte(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

GeometryPresenter::GeometryPresenter(SDL_Renderer* renderer, bool premultiplied)
    : renderer_(renderer), cache_(renderer, premultiplied) {}

void GeometryPresenter::draw(const DrawList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, toByte(list.background.r), toByte(list.background.g),
                           toByte(list.background.b), 255);
    SDL_RenderClear(renderer_);
    for (const DrawQuad& quad : list.quads) {
        if (quad.alpha <= 0) continue;
        if (quad.clip && quad.clip->empty()) continue;
        if (quad.fill) {
            setClip(quad.clip);
            fillRectangle(quad);
            continue;
        }
        SDL_Texture* texture = cache_.texture(quad.bitmap);
        if (!texture) continue;
        setClip(quad.clip);
        drawQuad(quad, texture);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    cache_.endFrame();
}

void GeometryPresenter::setClip(const std::optional<Rect>& clip) {
    std::optional<SDL_Rect> want;
    if (clip) {
        int x0 = static_cast<int>(std::floor(clip->x));
        int y0 = static_cast<int>(std::floor(clip->y));
        int x1 = static_cast<int>(std::ceil(clip->right()));
        int y1 = static_cast<int>(std::ceil(clip->bottom()));
        want = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    bool same =
        want.has_value() == clip_.has_value() &&
        (!want || (want->x == clip_->x && want->y == clip_->y && want->w == clip_->w && want->h == clip_->h));
    if (same) return;
    SDL_RenderSetClipRect(renderer_, want ? &*want : nullptr);
    clip_ = want;
}

void GeometryPresenter::fillRectangle(const DrawQuad& quad) {
    const Colour& c = *quad.fill;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * quad.alpha));
    SDL_Rect area{static_cast<int>(std::lround(quad.fillArea.x)),
                  static_cast<int>(std::lround(quad.fillArea.y)),
                  static_cast<int>(std::lround(quad.fillArea.width)),
                  static_cast<int>(std::lround(quad.fillArea.height))};
    SDL_RenderFillRect(renderer_, &area);
}

void GeometryPresenter::drawQuad(const DrawQuad& quad, SDL_Texture* texture) {
    const Bitmap& bitmap = *quad.bitmap;
    const Matrix& m = quad.transform;
    Uint8 alpha = toByte(quad.alpha);
    // Premultiplied pixels are faded by scaling every channel, straight ones by their alpha only.
    Uint8 tint = cache_.premultiplied() ? alpha : 255;

    // The renderer caches art at the scale and rotation it is shown, so most quads are plain
    // translations: a copy at whole pixels (as the compositor places them) is several times cheaper
    // than textured triangles, above all on the software renderer.
    bool axisAligned = std::abs(m.b) < kTolerance && std::abs(m.c) < kTolerance && m.a > 0 && m.d > 0;
    if (axisAligned) {
        SDL_SetTextureColorMod(texture, tint, tint, tint);
        SDL_SetTextureAlphaMod(texture, alpha);
        if (std::abs(m.a - 1) < kTolerance && std::abs(m.d - 1) < kTolerance) {
            SDL_Rect dst{static_cast<int>(std::lround(m.tx)), static_cast<int>(std::lround(m.ty)),
                         bitmap.width, bitmap.height};
            SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        } else {
            SDL_FRect dst{static_cast<float>(m.tx), static_cast<float>(m.ty),
                          static_cast<float>(bitmap.width * m.a), static_cast<float>(bitmap.height * m.d)};
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        }
        return;
    }
    SDL_Color colour{tint, tint, tint, alpha};
    auto vertex = [&](double x, double y, float u, float v) {
        Point p = m.apply({x, y});
        return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, colour, {u, v}};
    };
    double w = bitmap.width, h = bitmap.height;
    SDL_Vertex corners[4] = {vertex(0, 0, 0, 0), vertex(w, 0, 1, 0), vertex(w, h, 1, 1), vertex(0, h, 0, 1)};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, corners, 4, kIndices, 6);
}

}  // namespace vimble
