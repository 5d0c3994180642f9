// Replacing a small file whole, so that a crash or a power cut leaves its old content or its new.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/storage/FileCalls.hpp"
#include "runtime/storage/StorageResult.hpp"

namespace vimble {

// The content goes to a new temporary file beside it (`<file>.tmp-<pid>-<n>`, created exclusive, so
// a link or a file planted there is never written through), which is synced, renamed over the file
// (a link at the file itself is replaced, never followed), and the folder synced. The folder must
// exist. A failure leaves the old file and says why, without naming the file
// (the caller knows how to name it).
StorageResult replaceFile(const std::filesystem::path& file, std::string_view content,
                          FileCalls& calls = systemFileCalls());

// Puts the folder's entries (files made, renamed or removed in it) on the disk; a folder that
// cannot be opened is let be.
void syncFolder(const std::filesystem::path& folder, FileCalls& calls = systemFileCalls());

}  // namespace vimble
