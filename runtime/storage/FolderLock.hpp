// One game per save folder: an exclusive lock on a file in the folder, held while the game runs.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace vimble {

class FolderLockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lock belongs to the open file, so it goes with the process however that ends (a crash, a
// kill -9): a stale lock file never blocks the next start. Children the game starts (the browser
// for a link) do not inherit it.
class FolderLock {
public:
    static constexpr const char* kFileName = "vimble.lock";

    // The lock, or nothing when another game holds it. Throws FolderLockError when the lock file
    // cannot be made or locked for another reason.
    static std::optional<FolderLock> acquire(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace vimble
