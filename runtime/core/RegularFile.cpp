// Opening and reading regular files with a size cap, refusing pipes, devices and folders.
#include "runtime/core/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace vimble {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

FileReadError systemError(int error) {
    // A file on the way where a folder should be: the file cannot be there either.
    if (error == ENOENT || error == ENOTDIR) return FileReadError("there is no such file", true);
    if (error == EACCES || error == EPERM) return FileReadError("permission denied", false);
    if (error == ELOOP) return FileReadError("its links go round in a loop", false);
    return FileReadError(std::strerror(error), false);
}

// Refuses what is not a regular file no larger than the cap.
void check(const struct stat& status, std::size_t cap) {
    if (!S_ISREG(status.st_mode)) throw FileReadError(kindOf(status.st_mode), false);
    if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > cap)
        throw FileReadError("it is larger than " + describeSize(cap), false);
}

}  // namespace

OpenedFile::~OpenedFile() {
    if (fd_ >= 0) ::close(fd_);
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

int OpenedFile::release() {
    return std::exchange(fd_, -1);
}

OpenedFile openRegularFile(const std::filesystem::path& file, std::size_t cap) {
    // The status first, so a device is never opened (opening one may do something) and a pipe
    // never waits for a writer.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) throw systemError(errno);
    check(status, cap);
    // Non-blocking, in case a pipe took the file's place since: the open returns at once, and the
    // descriptor's own status refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw systemError(errno);
    OpenedFile opened(fd, 0);
    if (::fstat(fd, &status) != 0) throw systemError(errno);
    check(status, cap);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return OpenedFile(opened.release(), static_cast<std::size_t>(status.st_size));
}

std::string readRegularFile(const std::filesystem::path& file, std::size_t cap) {
    const OpenedFile opened = openRegularFile(file, cap);
    std::string content;
    content.resize(opened.size());
    std::size_t used = 0;
    // One byte beyond the cap is asked for, to see a file that grew while it was read.
    for (;;) {
        if (used == content.size()) {
            if (content.size() > cap) throw FileReadError("it is larger than " + describeSize(cap), false);
            content.resize(std::min(cap + 1, content.size() + 4096));
        }
        const ssize_t n = ::read(opened.fd(), content.data() + used, content.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw systemError(errno);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    content.resize(used);
    return content;
}

std::string describeSize(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace vimble
