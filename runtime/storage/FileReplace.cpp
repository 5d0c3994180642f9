// Whole-file replacement through an exclusive temporary file.
#include "runtime/storage/FileReplace.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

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

StorageResult replaceFile(const fs::path& file, std::string_view content) {
    // mkostemp opens with O_CREAT | O_EXCL: a name that exists in any form, a link included, is
    // passed over for another.
    std::string temporary = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return StorageResult::failure(lastError());
    std::error_code ec;
    auto fail = [&](std::string why) {
        fs::remove(temporary, ec);
        return StorageResult::failure(std::move(why));
    };
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    const std::string writeError = written ? std::string() : lastError();
    if (::close(fd) != 0 && written) return fail(lastError());
    if (!written) return fail(writeError);
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail(lastError());
    syncFolder(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    return StorageResult::success();
}

}  // namespace vimble
