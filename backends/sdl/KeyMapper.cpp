// SDL key codes to the game's keys.
#include "backends/sdl/KeyMapper.hpp"

namespace vimble {

KeyAction mapKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) return {};
    const SDL_Keycode code = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    switch (code) {
        case SDLK_F11:
            return ToggleFullscreen{};
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (alt) return ToggleFullscreen{};
            return Key::Enter;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_m:
            return ToggleMute{};
        default:
            return {};
    }
}

}  // namespace vimble
