// The system's own file calls.
#include "runtime/storage/FileCalls.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace vimble {

int FileCalls::open(const std::filesystem::path& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}
ssize_t FileCalls::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int FileCalls::fsync(int fd) {
    return ::fsync(fd);
}
int FileCalls::close(int fd) {
    return ::close(fd);
}
int FileCalls::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str());
}
int FileCalls::unlink(const std::filesystem::path& path) {
    return ::unlink(path.c_str());
}
int FileCalls::mkdir(const std::filesystem::path& path, mode_t mode) {
    return ::mkdir(path.c_str(), mode);
}

FileCalls& systemFileCalls() {
    static FileCalls calls;
    return calls;
}

}  // namespace vimble
