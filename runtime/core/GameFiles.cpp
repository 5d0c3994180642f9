// Finding the game's files beside the installed executable, or in the source tree of a build.
#include "runtime/core/GameFiles.hpp"

#include <system_error>

namespace vimble {

std::filesystem::path gameFilesDirFor(const std::filesystem::path& executable,
                                      const std::filesystem::path& buildFallback) {
    std::error_code ec;
    std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "vimble";
    if (!executable.empty() && std::filesystem::is_directory(installed, ec)) return installed;
    return buildFallback;
}

const std::filesystem::path& gameFilesDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        // The program's own file, through the link Linux keeps for every process.
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return gameFilesDirFor(ec ? std::filesystem::path() : exe,
                               std::filesystem::path(VIMBLE_SOURCE_DIR) / "art");
    }();
    return dir;
}

}  // namespace vimble
