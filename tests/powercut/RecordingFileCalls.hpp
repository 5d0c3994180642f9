// The game's own file calls made on the real files and told to a CutDisk.
#pragma once

#include <map>

#include "runtime/storage/FileCalls.hpp"
#include "tests/powercut/CutDisk.hpp"

namespace vimble::test {

class RecordingFileCalls : public FileCalls {
public:
    explicit RecordingFileCalls(CutDisk& disk) : disk_(disk) {}

    int open(const std::filesystem::path& path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int unlink(const std::filesystem::path& path) override;
    int mkdir(const std::filesystem::path& path, mode_t mode) override;

private:
    struct OpenFile {
        CutDisk::Node node;
        std::int64_t offset = 0;
    };
    CutDisk& disk_;
    std::map<int, OpenFile> open_;
};

}  // namespace vimble::test
