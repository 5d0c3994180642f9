// Replacing a small file whole, so a crash leaves its old content or its new one.
#pragma once

#include <filesystem>
#include <string_view>

#include "runtime/storage/StorageResult.hpp"

namespace vimble {

// Writes `content` to a new temporary file beside `file`, syncs it, renames it over `file` and
// syncs the folder. The temporary file is created new under a name of its own (exclusive, so a
// link or a file planted under that name is never written through); a link at `file` itself is
// replaced, never followed. A failure says why and leaves `file` as it was.
StorageResult replaceFile(const std::filesystem::path& file, std::string_view content);

}  // namespace vimble
