// Small text files in the private storage folder, named by paths relative to it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/storage/FileCalls.hpp"
#include "runtime/storage/StorageResult.hpp"

namespace vimble {

// Paths are relative ("Preferences/version.txt"); one that is absolute or has a ".." part
// is refused. Writes replace the file atomically: a crash leaves the old content or the new one.
class PrivateFiles {
public:
    // Writes go through `calls`: the system's, or a test's that lives longer than this.
    explicit PrivateFiles(std::filesystem::path root, FileCalls& calls = systemFileCalls())
        : root_(std::move(root)), calls_(&calls) {}

    // The whole content, byte for byte; none when the file is missing, cannot be read (it is not
    // a regular file, or is larger than 64 KiB) or the path is refused. A file that is there but
    // cannot be read is said in `problem`, naming it.
    std::optional<std::string> readText(std::string_view relativePath, std::string* problem = nullptr) const;
    bool exists(std::string_view relativePath) const { return readText(relativePath).has_value(); }
    // Creates the folders on the way.
    StorageResult writeText(std::string_view relativePath, std::string_view content) const;

    // The full path inside the folder, or none when the path would leave it.
    std::optional<std::filesystem::path> resolve(std::string_view relativePath) const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    FileCalls* calls_;
};

}  // namespace vimble
