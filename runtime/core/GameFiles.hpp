// Where the game's own files are found: art, fonts, sounds and settings, in one folder.
#pragma once

#include <filesystem>

namespace vimble {

// The folder of the game's files: <executable's folder>/../share/vimble when the game is installed
// (so a prefix copied elsewhere still finds them), otherwise the source tree's art/ of the build.
// Found once and kept: every part of the program asks here, never spells the folder itself.
const std::filesystem::path& gameFilesDir();

// The rule behind gameFilesDir, for a given executable: the installed folder when it exists,
// otherwise `buildFallback`.
std::filesystem::path gameFilesDirFor(const std::filesystem::path& executable,
                                      const std::filesystem::path& buildFallback);

}  // namespace vimble
