// Where the first window opens, and when a remembered one is used again.
#include <gtest/gtest.h>

#include "backends/sdl/WindowPlacement.hpp"

namespace vimble {
namespace {

bool inside(const WindowBox& w, const WindowBox& screen) {
    return w.x >= screen.x && w.y >= screen.y && w.x + w.width <= screen.x + screen.width &&
           w.y + w.height <= screen.y + screen.height;
}

TEST(WindowPlacement, TheFirstWindowIsPortraitAndFitsTheUsableAreaWithRoomForATitleBar) {
    const WindowBox screens[] = {
        {0, 0, 1366, 740},      // a small laptop under a 28 px panel
        {0, 27, 1920, 1053},    // full HD with a top bar
        {0, 0, 3840, 2112},     // 4K, drawn in real pixels
        {1920, 0, 1080, 1880},  // a second screen turned portrait
        {0, 0, 600, 400},       // a tiny landscape screen
    };
    for (const WindowBox& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        WindowBox w = fitPhoneWindow(screen);
        EXPECT_TRUE(inside(w, screen));
        EXPECT_NEAR(double(w.width) / w.height, 9.0 / 16.0, 0.01);
        EXPECT_GE(w.y - screen.y, 24) << "the title bar has room above the window";
        EXPECT_GE(w.height, screen.height * 8 / 10) << "as tall as the screen allows";
    }
}

TEST(WindowPlacement, ARememberedWindowIsUsedOnlyWhileItStillShows) {
    const std::vector<WindowBox> laptop = {{0, 0, 1366, 740}};
    const std::vector<WindowBox> twoScreens = {{0, 0, 1366, 740}, {1366, 0, 1920, 1080}};
    const WindowBox onSecond{2000, 100, 540, 960};
    EXPECT_EQ(chooseWindowBox(onSecond, twoScreens), onSecond);
    EXPECT_EQ(chooseWindowBox(onSecond, laptop), fitPhoneWindow(laptop[0])) << "the second screen is gone";
    const WindowBox halfOff{1000, 100, 540, 600};  // 366 of its 540 columns on the screen
    EXPECT_EQ(chooseWindowBox(halfOff, laptop), (WindowBox{826, 100, 540, 600}))
        << "most of it still shows: it comes back whole, moved as little as it takes";
    EXPECT_EQ(chooseWindowBox(std::nullopt, twoScreens), fitPhoneWindow(twoScreens[0]));
}

// desktop.json may hold any size: the window comes back playable and whole on its screen.
TEST(WindowPlacement, ARememberedWindowIsKeptPlayableAndInsideItsScreen) {
    const WindowBox laptop{0, 0, 1366, 740};
    const WindowBox tiny{0, 0, 200, 300};  // a screen smaller than the smallest window
    const struct {
        WindowBox remembered;
        WindowBox screen;
        WindowBox opened;
    } cases[] = {
        {{100, 50, 4, 4}, laptop, {100, 50, kMinWindowWidth, kMinWindowHeight}},
        {{100, 50, 1000, 100}, laptop, {100, 50, 1000, kMinWindowHeight}},
        {{0, 0, 1400, 760}, laptop, {0, 0, 1366, 740}},
        {{1150, 300, 300, 500}, laptop, {1066, 240, 300, 500}},
        {{0, 0, 4, 4}, tiny, {0, 0, 200, 300}},
        {{400, 100, 540, 960}, laptop, {400, 0, 540, 740}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.remembered.width) + "x" + std::to_string(c.remembered.height));
        EXPECT_EQ(chooseWindowBox(c.remembered, {c.screen}), c.opened);
    }
}

TEST(WindowPlacement, APortraitScreenIsFilledUnlessASizeIsAskedFor) {
    const std::vector<WindowBox> phone = {{0, 32, 360, 688}};  // under the phone's top bar
    const std::vector<WindowBox> laptop = {{0, 0, 1366, 740}};
    const std::vector<WindowBox> laptopThenPortrait = {{0, 0, 1366, 740}, {1366, 0, 1080, 1880}};
    const std::vector<WindowBox> none;
    struct Case {
        const char* what;
        bool remembered, sizeAsked;
        const std::vector<WindowBox>& screens;
        bool full;
    } cases[] = {
        {"a phone", false, false, phone, true},
        {"a phone, a size asked for", false, true, phone, false},
        {"a laptop", false, false, laptop, false},
        {"a laptop left full screen", true, false, laptop, true},
        {"a size asked for, left full screen", true, true, laptop, true},
        {"a portrait screen beside the one the window opens on", false, false, laptopThenPortrait, false},
        {"no screen known", false, false, none, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opensFullScreen(c.remembered, c.sizeAsked, c.screens), c.full) << c.what;
}

}  // namespace
}  // namespace vimble
