// Mouse and finger events become one pointer in stage pixels.
#include <gtest/gtest.h>

#include "backends/sdl/PointerMapper.hpp"

namespace vimble {
namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

void expectPointer(const std::optional<PointerEvent>& p, PointerAction action, double x, double y) {
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->action, action);
    EXPECT_DOUBLE_EQ(p->at.x, x);
    EXPECT_DOUBLE_EQ(p->at.y, y);
}

TEST(PointerMapper, MouseOnAHighDpiWindowLandsInDrawablePixels) {
    PointerMapper mapper;
    mapper.setSizes(540, 960, 1080, 1920);
    expectPointer(mapper.onEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)), PointerAction::Press, 200, 400);
    expectPointer(mapper.onEvent(mouseMotion(101, 201)), PointerAction::Move, 202, 402);
    expectPointer(mapper.onEvent(mouseButton(SDL_MOUSEBUTTONUP, 102, 202)), PointerAction::Release, 204, 404);
}

TEST(PointerMapper, FingersAreScaledFromTheirNormalisedPosition) {
    PointerMapper mapper;
    mapper.setSizes(540, 960, 1080, 1920);
    expectPointer(mapper.onEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)), PointerAction::Press, 540, 480);
    expectPointer(mapper.onEvent(finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f)), PointerAction::Move, 810, 960);
    expectPointer(mapper.onEvent(finger(SDL_FINGERUP, 7, 1.0f, 1.0f)), PointerAction::Release, 1080, 1920);
}

TEST(PointerMapper, OnlyOnePointerReachesTheGame) {
    PointerMapper mapper;
    mapper.setSizes(100, 100, 100, 100);
    struct Case {
        const char* what;
        SDL_Event event;
        bool passes;
    };
    const Case cases[] = {
        {"first finger presses", finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), true},
        {"second finger is ignored", finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), false},
        {"its moves too", finger(SDL_FINGERMOTION, 2, 0.6f, 0.6f), false},
        {"mouse synthesised from the touch is dropped",
         mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), false},
        {"the mouse cannot press while a finger is down", mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), false},
        {"mouse hover is ignored while a finger is down", mouseMotion(20, 20), false},
        {"second finger lifting is ignored", finger(SDL_FINGERUP, 2, 0.6f, 0.6f), false},
        {"first finger moves", finger(SDL_FINGERMOTION, 1, 0.2f, 0.2f), true},
        {"first finger lifts", finger(SDL_FINGERUP, 1, 0.2f, 0.2f), true},
        {"a release with no press is dropped", mouseButton(SDL_MOUSEBUTTONUP, 10, 10), false},
        {"the right button is not the pointer", mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT),
         false},
        {"hover moves pass", mouseMotion(30, 30), true},
        {"the mouse presses once the fingers are up", mouseButton(SDL_MOUSEBUTTONDOWN, 30, 30), true},
        {"a finger cannot press while the mouse is down", finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), false},
        {"the mouse releases", mouseButton(SDL_MOUSEBUTTONUP, 30, 30), true},
    };
    for (const Case& c : cases) EXPECT_EQ(mapper.onEvent(c.event).has_value(), c.passes) << c.what;
}

}  // namespace
}  // namespace vimble
