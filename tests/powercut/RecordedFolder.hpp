// A fresh save folder whose changes are recorded for power cuts, and the files the game keeps in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/driver/TempFolder.hpp"
#include "tests/powercut/CutDisk.hpp"
#include "tests/powercut/RecordingFileCalls.hpp"
#include "tests/powercut/RecordingVfs.hpp"

namespace vimble::test {

inline constexpr const char* kStores = "stores.sqlite";
inline constexpr const char* kVersionFile = "Preferences/version.txt";
inline constexpr const char* kDesktopFile = "desktop.json";
// What the folder holds when no save is under way.
inline const std::vector<std::string> kWatched = {kStores, kVersionFile, kDesktopFile};

// The stores are recorded through `vfs` while this lives, the game's own files through `calls`.
struct RecordedFolder {
    // Starts as a copy of the files of `from`, which count as on the disk.
    explicit RecordedFolder(RecordingVfs& files, const CutDisk::Files& from = {}) : vfs(files) {
        CutDisk::materialise(from, folder.path());
        disk.emplace(folder.path());
        calls.emplace(*disk);
        vfs.recordTo(&*disk);
    }
    ~RecordedFolder() { vfs.recordTo(nullptr); }
    RecordedFolder(const RecordedFolder&) = delete;
    RecordedFolder& operator=(const RecordedFolder&) = delete;

    RecordingVfs& vfs;
    TempFolder folder;
    std::optional<CutDisk> disk;
    std::optional<RecordingFileCalls> calls;
};

}  // namespace vimble::test
