// The compositor's frame copied, area by area, into the window surface and pushed rectangle by
// rectangle, so a frame in which only the fireflies moved costs their few pixels.
#include "backends/sdl/SurfacePresenter.hpp"

#include <algorithm>
#include <cstring>

namespace vimble {

namespace {

// Copies one box of the frame into the surface, converting when the window's pixels are not the
// compositor's 32-bit xRGB.
void copyBox(const Bitmap& frame, SDL_Surface* surface, const SDL_Rect& r) {
    const std::uint8_t* from = frame.pixels.data() + std::size_t(r.y) * frame.stride + std::size_t(r.x) * 4;
    auto* to = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(r.y) * surface->pitch +
               std::size_t(r.x) * surface->format->BytesPerPixel;
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        for (int y = 0; y < r.h; ++y)
            std::memcpy(to + std::size_t(y) * surface->pitch, from + std::size_t(y) * frame.stride,
                        std::size_t(r.w) * 4);
    } else {
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, frame.stride, format, to, surface->pitch);
    }
}

}  // namespace

void SurfacePresenter::draw(const DrawList& list) {
    rects_.clear();
    const Bitmap& frame = compositor_.composite(list);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || frame.width <= 0 || frame.height <= 0) return;
    // A surface made anew (the first, or after a resize) holds nothing yet.
    if (surface != surface_) shown_ = 0;
    surface_ = surface;
    if (frame.version == shown_) return;
    const SDL_Rect whole{0, 0, std::min(frame.width, surface->w), std::min(frame.height, surface->h)};
    auto add = [&](const SDL_Rect& r) {
        SDL_Rect in;
        if (SDL_IntersectRect(&r, &whole, &in)) rects_.push_back(in);
    };
    if (shown_ == 0) {
        add(whole);
    } else {
        for (const PixelBox& b : compositor_.changedAreas()) add({b.x, b.y, b.width, b.height});
    }
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) {
        rects_.clear();
        return;
    }
    for (const SDL_Rect& r : rects_) copyBox(frame, surface, r);
    if (lock) SDL_UnlockSurface(surface);
    shown_ = frame.version;
}

void SurfacePresenter::present() {
    if (rects_.empty()) return;
    if (SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) != 0)
        shown_ = 0;  // try again whole next frame
}

}  // namespace vimble
