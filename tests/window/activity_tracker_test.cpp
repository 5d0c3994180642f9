// The foreground state from window event sequences: one deactivate and one activate per change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/ActivityTracker.hpp"

namespace vimble {
namespace {

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event appEvent(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// "-" for deactivate, "+" for activate, in the order raised.
std::string notices(const std::vector<SDL_Event>& events) {
    ActivityTracker tracker;
    std::string out;
    for (const SDL_Event& e : events)
        if (auto n = tracker.onEvent(e)) out += *n == AppNotice::Activate ? "+" : "-";
    return out;
}

TEST(ActivityTracker, RaisesOneNoticePerChangeWhateverTheEventOrder) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        const char* expected;
    };
    const Case cases[] = {
        {"start-up focus and show change nothing",
         {windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         ""},
        {"minimise losing focus first, restore gaining it last",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "-+"},
        {"minimise before the focus goes, restore before it comes back",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         "-+"},
        {"minimise that also hides the window, then shows and restores it",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_HIDDEN),
          windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_SHOWN),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "-+"},
        {"focus moving to another window and back",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "-+"},
        {"repeated losses and gains are one change each",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "-+"},
        {"gaining focus while still minimised does not activate",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          windowEvent(SDL_WINDOWEVENT_RESTORED)},
         "-+"},
        {"a window unmapped and mapped again without a window manager",
         {windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_SHOWN)},
         "-+"},
        {"resizes and exposures are not lifecycle changes",
         {windowEvent(SDL_WINDOWEVENT_RESIZED), windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
          windowEvent(SDL_WINDOWEVENT_EXPOSED), windowEvent(SDL_WINDOWEVENT_MOVED)},
         ""},
        {"a phone sending the app to the background and back, with the window events too",
         {appEvent(SDL_APP_WILLENTERBACKGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          appEvent(SDL_APP_DIDENTERBACKGROUND), appEvent(SDL_APP_WILLENTERFOREGROUND),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), appEvent(SDL_APP_DIDENTERFOREGROUND)},
         "-+"},
        {"two round trips",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "-+-+"},
    };
    for (const Case& c : cases) EXPECT_EQ(notices(c.events), c.expected) << c.what;
}

TEST(ActivityTracker, ClosingDeactivatesOnceAndOnlyFromTheForeground) {
    ActivityTracker tracker;
    EXPECT_EQ(tracker.onQuit(), AppNotice::Deactivate);
    EXPECT_EQ(tracker.onQuit(), std::nullopt);

    ActivityTracker minimised;
    EXPECT_EQ(minimised.onEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), AppNotice::Deactivate);
    EXPECT_EQ(minimised.onQuit(), std::nullopt);
}

}  // namespace
}  // namespace vimble
