// Window keys: what the game hears, what the window keeps (full screen, mute), and what nobody hears.
#include <gtest/gtest.h>

#include "backends/sdl/KeyMapper.hpp"

namespace vimble {
namespace {

SDL_Event keyEvent(SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST(KeyMapper, MapsThePlayingKeysAndKeepsFullScreenForTheWindow) {
    struct Case {
        const char* what;
        SDL_Event event;
        KeyAction expected;
    };
    const Case cases[] = {
        {"left", keyEvent(SDLK_LEFT), Key::Left},
        {"right", keyEvent(SDLK_RIGHT), Key::Right},
        {"up", keyEvent(SDLK_UP), Key::Up},
        {"down", keyEvent(SDLK_DOWN), Key::Down},
        {"enter", keyEvent(SDLK_RETURN), Key::Enter},
        {"keypad enter", keyEvent(SDLK_KP_ENTER), Key::Enter},
        {"space", keyEvent(SDLK_SPACE), Key::Space},
        {"escape", keyEvent(SDLK_ESCAPE), Key::Escape},
        {"m", keyEvent(SDLK_m), ToggleMute{}},
        {"m with shift", keyEvent(SDLK_m, KMOD_LSHIFT), ToggleMute{}},
        {"F11", keyEvent(SDLK_F11), ToggleFullscreen{}},
        {"Alt+Enter", keyEvent(SDLK_RETURN, KMOD_LALT), ToggleFullscreen{}},
        {"AltGr+Enter", keyEvent(SDLK_RETURN, KMOD_RALT), ToggleFullscreen{}},
        {"a held arrow repeats", keyEvent(SDLK_LEFT, KMOD_NONE, SDL_KEYDOWN, 1), std::monostate{}},
        {"a release", keyEvent(SDLK_LEFT, KMOD_NONE, SDL_KEYUP), std::monostate{}},
        {"a key the game has no use for", keyEvent(SDLK_q), std::monostate{}},
    };
    for (const Case& c : cases) EXPECT_EQ(mapKey(c.event), c.expected) << c.what;
}

}  // namespace
}  // namespace vimble
