// Reading and atomically replacing small files in the private storage folder.
#include "runtime/storage/PrivateFiles.hpp"

#include "runtime/core/RegularFile.hpp"
#include "runtime/storage/FileReplace.hpp"

namespace vimble {

namespace fs = std::filesystem;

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

    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
    if (ec) return fail(ec.message());

    StorageResult replaced = replaceFile(*file, content);
    if (!replaced) return fail(replaced.error());
    return StorageResult::success();
}

}  // namespace vimble
