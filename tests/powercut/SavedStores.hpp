// The stores a cut left, read as the next start would find them.
#pragma once

#include <filesystem>
#include <string>

#include "tests/powercut/CutDisk.hpp"

namespace vimble::test {

struct SavedStores {
    std::string verdict;  // "ok", or what PRAGMA integrity_check or opening the file said
    std::string rows;     // every stored value, one "store key type value" line each, sorted
};

// Copies the store file and any journal beside it into `scratch` (emptied first), lets SQLite's own
// file system play a hot journal back there, checks the result and lists its rows. No file, an
// empty one and one without the table all read as no rows: nothing was saved yet.
SavedStores readSavedStores(const CutDisk::Files& files, const std::filesystem::path& scratch);

}  // namespace vimble::test
