// The system calls through which the game's own files (the version file, the window's preferences)
// reach the disk, behind one face so that a test can stand between them and the disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace vimble {

// POSIX conventions: -1 and errno on failure. The game uses the system's own; the power-cut test
// passes one that also notes what was written and what was synced.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int open(const std::filesystem::path& path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual int unlink(const std::filesystem::path& path);
    virtual int mkdir(const std::filesystem::path& path, mode_t mode);
};

// The system's calls; the object holds nothing, so one serves every caller.
FileCalls& systemFileCalls();

}  // namespace vimble
