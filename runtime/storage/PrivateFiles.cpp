// Reading and atomically replacing small files in the private storage folder.
#include "runtime/storage/PrivateFiles.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/core/RegularFile.hpp"

namespace vimble {

namespace fs = std::filesystem;

namespace {

std::string lastError() {
    return std::strerror(errno);
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// After a rename the folder's entry must reach the disk too, or a power cut may undo it.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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

    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
    if (ec) return fail(ec.message());

    fs::path temporary = *file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(lastError());
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    const std::string writeError = written ? std::string() : lastError();
    if (::close(fd) != 0 && written) {
        fs::remove(temporary, ec);
        return fail(lastError());
    }
    if (!written) {
        fs::remove(temporary, ec);
        return fail(writeError);
    }
    if (::rename(temporary.c_str(), file->c_str()) != 0) {
        const std::string renameError = lastError();
        fs::remove(temporary, ec);
        return fail(renameError);
    }
    syncFolder(file->parent_path());
    return StorageResult::success();
}

}  // namespace vimble
