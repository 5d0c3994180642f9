// The window's pixels composited where they changed and pushed rectangle by rectangle, so a frame
// in which only the fireflies moved costs their few pixels.
#include "backends/sdl/SurfacePresenter.hpp"

#include <algorithm>

namespace vimble {

namespace {

bool compositorLayout(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// One box of the frame into the surface, converted to the window's pixel format.
void copyBox(const Bitmap& frame, SDL_Surface* surface, const SDL_Rect& r) {
    const std::uint8_t* from = frame.pixels.data() + std::size_t(r.y) * frame.stride + std::size_t(r.x) * 4;
    auto* to = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(r.y) * surface->pitch +
               std::size_t(r.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, frame.stride, surface->format->format, to,
                      surface->pitch);
}

}  // namespace

void SurfacePresenter::draw(const DrawList& list) {
    rects_.clear();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || list.width <= 0 || list.height <= 0) return;
    const bool fresh = surface != surface_;
    surface_ = surface;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const SDL_Rect whole{0, 0, std::min(list.width, surface->w), std::min(list.height, surface->h)};
    std::vector<PixelBox> changed;
    if (compositorLayout(surface->format->format) && surface->w == list.width && surface->h == list.height) {
        PixelTarget target{static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h,
                           surface->pitch, surface->format->format == SDL_PIXELFORMAT_RGB888};
        changed = compositor_.compositeInto(
            list, target, fresh ? Compositor::Redraw::Whole : Compositor::Redraw::ChangedAreas);
    } else {
        if (fresh) shown_ = 0;
        copyFromFrame(list, surface);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (fresh || pushWhole_) {
        rects_.assign(1, whole);
    } else if (rects_.empty()) {
        for (const PixelBox& b : changed) {
            SDL_Rect r{b.x, b.y, b.width, b.height}, in;
            if (SDL_IntersectRect(&r, &whole, &in)) rects_.push_back(in);
        }
    }
    pushWhole_ = false;
}

void SurfacePresenter::copyFromFrame(const DrawList& list, SDL_Surface* surface) {
    const Bitmap& frame = compositor_.composite(list);
    if (frame.version == shown_) return;
    const SDL_Rect whole{0, 0, std::min(frame.width, surface->w), std::min(frame.height, surface->h)};
    auto add = [&](const SDL_Rect& r) {
        SDL_Rect in;
        if (SDL_IntersectRect(&r, &whole, &in)) rects_.push_back(in);
    };
    if (shown_ == 0)
        add(whole);
    else
        for (const PixelBox& b : compositor_.changedAreas()) add({b.x, b.y, b.width, b.height});
    for (const SDL_Rect& r : rects_) copyBox(frame, surface, r);
    shown_ = frame.version;
}

void SurfacePresenter::present() {
    if (rects_.empty()) return;
    // Pushed again whole next frame should this one not reach the screen.
    if (SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) != 0)
        pushWhole_ = true;
}

}  // namespace vimble
