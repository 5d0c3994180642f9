// Each call runs on the real file first; only what succeeded is told to the disk.
#include "tests/powercut/RecordingFileCalls.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace vimble::test {

namespace {

// Ties each descriptor to a node of the recorded disk, since the disk knows nodes and paths but no
// descriptors. open() makes the tie at offset 0, write() and fsync() report through it, and
// close() drops it. A descriptor without a tie still works on the real file, unreported. Renames,
// removals and new folders are reported by path.
bool existsNow(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

int RecordingFileCalls::open(const std::filesystem::path& path, int flags, mode_t mode) {
    // Asked before the open, because O_CREAT makes the file and a new one would then look old.
    const bool existed = existsNow(path);
    const int fd = FileCalls::open(path, flags, mode);
    if (fd < 0) return fd;
    // Telling the disk may change errno; the caller gets back what the real open left.
    const int saved = errno;
    const bool created = !existed && (flags & O_CREAT);
    if (auto node = disk_.opened(path, created, (flags & O_TRUNC) != 0)) open_[fd] = OpenFile{*node};
    errno = saved;
    return fd;
}

ssize_t RecordingFileCalls::write(int fd, const void* data, std::size_t size) {
    const ssize_t n = FileCalls::write(fd, data, size);
    auto it = open_.find(fd);
    if (n > 0 && it != open_.end()) {
        // A short write counts as far as it went: 3 bytes taken of 10 are recorded as 3, and the
        // next write goes in at offset 3.
        disk_.wrote(it->second.node, it->second.offset,
                    CutDisk::Bytes(static_cast<const char*>(data), static_cast<std::size_t>(n)));
        it->second.offset += n;
    }
    return n;
}

int RecordingFileCalls::fsync(int fd) {
    const int result = FileCalls::fsync(fd);
    auto it = open_.find(fd);
    if (result == 0 && it != open_.end()) disk_.synced(it->second.node);
    return result;
}

int RecordingFileCalls::close(int fd) {
    open_.erase(fd);
    return FileCalls::close(fd);
}

int RecordingFileCalls::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int result = FileCalls::rename(from, to);
    if (result == 0) disk_.renamed(from, to);
    return result;
}

int RecordingFileCalls::unlink(const std::filesystem::path& path) {
    const int result = FileCalls::unlink(path);
    if (result == 0) disk_.removed(path);
    return result;
}

int RecordingFileCalls::mkdir(const std::filesystem::path& path, mode_t mode) {
    const int result = FileCalls::mkdir(path, mode);
    if (result == 0) disk_.madeFolder(path);
    return result;
}

}  // namespace vimble::test
