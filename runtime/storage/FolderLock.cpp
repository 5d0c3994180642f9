// The save folder's lock with flock(2).
#include "runtime/storage/FolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace vimble {

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // Not through a link planted in the folder: the lock file is ours or the start stops.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw FolderLockError("the lock file " + file.string() + " cannot be made: " + std::strerror(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock(fd);
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return std::nullopt;
    throw FolderLockError("the lock file " + file.string() + " cannot be locked: " + std::strerror(error));
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace vimble
