// Reading and atomically replacing small files in the private storage folder.
#include "runtime/storage/PrivateFiles.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/core/RegularFile.hpp"
#include "runtime/storage/ReplaceFile.hpp"

namespace vimble {

namespace fs = std::filesystem;

namespace {

// Makes the folders on the way to `folder` that are missing, outermost first. Each new folder's
// name is synced in the folder above it, or a power cut may take the folder and its files away.
bool makeFolders(FileCalls& calls, const fs::path& folder, std::string& why) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (calls.mkdir(*it, 0777) == 0)
            syncFolder(it->parent_path(), calls);
        else if (errno != EEXIST) {
            why = std::strerror(errno);
            return false;
        }
    }
    if (!fs::is_directory(folder, ec)) {
        why = "not a folder";
        return false;
    }
    return true;
}

}  // namespace

std::optional<fs::path> PrivateFiles::resolve(std::string_view relativePath) const {
    const fs::path relative(relativePath);
    if (relative.empty() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
    for (const fs::path& part : relative) {
        if (part == "..") return std::nullopt;
    }
    const fs::path normal = relative.lexically_normal();
    if (!relative.has_filename() || normal == ".") return std::nullopt;
    return root_ / normal;
}

std::optional<std::string> PrivateFiles::readText(std::string_view relativePath, std::string* problem) const {
    const std::optional<fs::path> file = resolve(relativePath);
    if (!file) return std::nullopt;
    try {
        return readRegularFile(*file, kSmallFileCap);
    } catch (const FileReadError& e) {
        if (problem && !e.missing()) *problem = file->string() + " cannot be read (" + e.what() + ")";
        return std::nullopt;
    }
}

StorageResult PrivateFiles::writeText(std::string_view relativePath, std::string_view content) const {
    const std::string name(relativePath);
    const std::optional<fs::path> file = resolve(relativePath);
    if (!file)
        return StorageResult::failure("cannot write \"" + name +
                                      "\": the path does not name a file inside the private folder");
    auto fail = [&](const std::string& why) {
        return StorageResult::failure("cannot write \"" + name + "\" in " + root_.string() + ": " + why);
    };

    std::string why;
    if (!makeFolders(*calls_, file->parent_path(), why)) return fail(why);
    const StorageResult replaced = replaceFile(*file, content, *calls_);
    if (!replaced) return fail(replaced.error());
    return StorageResult::success();
}

}  // namespace vimble
