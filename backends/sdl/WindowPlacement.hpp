// Where the window opens: fitted to the display at the phone's aspect, or where the player left it.
#pragma once

#include <vector>

#include "backends/sdl/DesktopPrefs.hpp"

namespace vimble {

// The phone's portrait aspect, width to height.
inline constexpr int kAspectWidth = 9;
inline constexpr int kAspectHeight = 16;

// The smallest window the game is played in, the phone's 9:16 at three eighths of its design
// width: smaller, its texts can no longer be read.
inline constexpr int kMinWindowWidth = 270;
inline constexpr int kMinWindowHeight = 480;

// The first window: 9:16, as large as the usable area (the screen less panels and docks) allows
// with room left for the window manager's title bar, and centred in it a little high.
WindowBox fitPhoneWindow(const WindowBox& usable);

// Where to open: the remembered window when it still lies mostly on one of the usable areas
// (screens come and go between runs), otherwise the fitted window on the first area. A
// remembered window is kept whole inside its area and at least the smallest playable size (as
// far as the area holds it): the file it comes from may say anything.
WindowBox chooseWindowBox(const std::optional<WindowBox>& remembered, const std::vector<WindowBox>& usable);

// Whether the window opens full screen: when the player left it so, or on a portrait screen (a
// phone's, where a window smaller than the screen only wastes it) unless a size was asked for.
bool opensFullScreen(bool remembered, bool sizeAsked, const std::vector<WindowBox>& usable);

}  // namespace vimble
