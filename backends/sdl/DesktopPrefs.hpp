// The desktop preferences: where the window stood, full screen, mute. A small JSON file beside the
// game's stores, apart from them: they are the player's desk, not the game's progress.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "runtime/storage/FileCalls.hpp"

namespace vimble {

// A window's place and size in the window system's units.
struct WindowBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowBox&) const = default;
};

struct DesktopPrefs {
    std::optional<WindowBox> window;  // the last windowed place; none before the first run
    bool fullscreen = false;
    bool muted = false;
    bool operator==(const DesktopPrefs&) const = default;
};

// The file in the private storage folder.
std::filesystem::path desktopPrefsFile(const std::filesystem::path& dataDir);
// A missing file gives the defaults silently; an unreadable or damaged one gives the defaults and
// one message through `report` (the file is rewritten whole at the next save).
DesktopPrefs loadDesktopPrefs(const std::filesystem::path& file,
                              const std::function<void(const std::string&)>& report);
// Writes the whole file through a synced temporary one, so a crash or a power cut leaves the old
// file or the new one.
// Returns "" or what went wrong.
std::string saveDesktopPrefs(const std::filesystem::path& file, const DesktopPrefs& prefs,
                             FileCalls& calls = systemFileCalls());

}  // namespace vimble
