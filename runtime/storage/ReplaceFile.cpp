// Writing a temporary file, syncing it and renaming it over the file.
#include "runtime/storage/ReplaceFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace vimble {

namespace fs = std::filesystem;

namespace {

bool writeAll(FileCalls& calls, int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = calls.write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens a temporary file beside `file` under a name nobody has used: created exclusive and without
// following links, so a file or a link planted under a likely name is passed over, never written
// through. The process id keeps two games apart; the counter, names left by a crash.
int openNewTemporary(FileCalls& calls, const fs::path& file, fs::path& temporary) {
    for (int n = 0; n < 1000; ++n) {
        temporary = file;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        const int fd = calls.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

void syncFolder(const fs::path& folder, FileCalls& calls) {
    const int fd = calls.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    calls.fsync(fd);
    calls.close(fd);
}

StorageResult replaceFile(const fs::path& file, std::string_view content, FileCalls& calls) {
    fs::path temporary;
    const int fd = openNewTemporary(calls, file, temporary);
    if (fd < 0) return StorageResult::failure(std::strerror(errno));
    const bool written = writeAll(calls, fd, content) && calls.fsync(fd) == 0;
    const std::string writeError = written ? std::string() : std::strerror(errno);
    if (calls.close(fd) != 0 && written) {
        const std::string closeError = std::strerror(errno);
        calls.unlink(temporary);
        return StorageResult::failure(closeError);
    }
    if (!written) {
        calls.unlink(temporary);
        return StorageResult::failure(writeError);
    }
    if (calls.rename(temporary, file) != 0) {
        const std::string renameError = std::strerror(errno);
        calls.unlink(temporary);
        return StorageResult::failure(renameError);
    }
    // After a rename the folder's entry must reach the disk too, or a power cut may undo it.
    syncFolder(file.parent_path(), calls);
    return StorageResult::success();
}

}  // namespace vimble
