// Reading and writing desktop.json.
#include "backends/sdl/DesktopPrefs.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "runtime/core/RegularFile.hpp"
#include "runtime/storage/FileReplace.hpp"

namespace vimble {

using nlohmann::json;

namespace {

// A window box of four whole numbers within what any screen could hold.
std::optional<WindowBox> boxFrom(const json& j) {
    constexpr int kLimit = 1 << 16;
    auto side = [&](const char* key, int min) -> std::optional<int> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        auto v = it->get<std::int64_t>();
        if (v < min || v > kLimit) return std::nullopt;
        return static_cast<int>(v);
    };
    auto x = side("x", -kLimit), y = side("y", -kLimit), w = side("width", 1), h = side("height", 1);
    if (!x || !y || !w || !h) return std::nullopt;
    return WindowBox{*x, *y, *w, *h};
}

}  // namespace

std::filesystem::path desktopPrefsFile(const std::filesystem::path& dataDir) {
    return dataDir / "desktop.json";
}

DesktopPrefs loadDesktopPrefs(const std::filesystem::path& file,
                              const std::function<void(const std::string&)>& report) {
    std::string text;
    try {
        text = readRegularFile(file, kSmallFileCap);
    } catch (const FileReadError& e) {
        if (!e.missing())
            report("the desktop preferences " + file.string() + " cannot be read (" + e.what() +
                   "); the window starts as new");
        return {};
    }
    const json j = json::parse(text, nullptr, false);
    auto damaged = [&] {
        report("the desktop preferences " + file.string() + " are damaged; the window starts as new");
        return DesktopPrefs{};
    };
    if (!j.is_object()) return damaged();
    auto full = j.find("fullscreen");
    auto muted = j.find("muted");
    if (full == j.end() || !full->is_boolean() || muted == j.end() || !muted->is_boolean()) return damaged();
    DesktopPrefs prefs;
    prefs.fullscreen = full->get<bool>();
    prefs.muted = muted->get<bool>();
    if (auto window = j.find("window"); window != j.end()) {
        prefs.window = window->is_object() ? boxFrom(*window) : std::nullopt;
        if (!prefs.window) return damaged();
    }
    return prefs;
}

std::string saveDesktopPrefs(const std::filesystem::path& file, const DesktopPrefs& prefs) {
    json j = {{"fullscreen", prefs.fullscreen}, {"muted", prefs.muted}};
    if (prefs.window)
        j["window"] = {{"x", prefs.window->x},
                       {"y", prefs.window->y},
                       {"width", prefs.window->width},
                       {"height", prefs.window->height}};
    const StorageResult saved = replaceFile(file, j.dump(2) + '\n');
    if (!saved) return "the desktop preferences cannot be saved as " + file.string() + ": " + saved.error();
    return "";
}

}  // namespace vimble
