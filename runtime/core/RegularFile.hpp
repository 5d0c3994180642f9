// Reading the game's files and the player's small files: only a regular file, never beyond a cap.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vimble {

// Caps for what the game reads: art and fonts are the largest files it ships; the rest are a few
// lines of JSON or text.
inline constexpr std::size_t kArtFileCap = 16u << 20;
inline constexpr std::size_t kSoundFileCap = 16u << 20;
inline constexpr std::size_t kSmallFileCap = 64u << 10;

// Why a file could not be read, in words that follow its name: "there is no such file", "it is a
// folder", "it is a named pipe, not a regular file", "it is larger than 64 KiB", "permission denied".
class FileReadError : public std::runtime_error {
public:
    FileReadError(std::string why, bool missing) : std::runtime_error(std::move(why)), missing_(missing) {}
    bool missing() const { return missing_; }

private:
    bool missing_;
};

// A regular file opened for reading, checked on the open descriptor itself, so a file swapped for a
// pipe or a device between the check and the read is refused too. Closes the descriptor on going.
class OpenedFile {
public:
    OpenedFile(int fd, std::size_t size) : fd_(fd), size_(size) {}
    ~OpenedFile();
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&& other) noexcept;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    int fd() const { return fd_; }
    std::size_t size() const { return size_; }
    // Hands the descriptor over; the caller closes it.
    int release();

private:
    int fd_;
    std::size_t size_;
};

// Opens `file` when it is a regular file (links followed) of at most `cap` bytes. Never blocks on
// a pipe or a device, and never opens one: it is refused from its status first.
OpenedFile openRegularFile(const std::filesystem::path& file, std::size_t cap);

// The whole content of a regular file of at most `cap` bytes; a file that grows past the cap while
// it is read is refused as well.
std::string readRegularFile(const std::filesystem::path& file, std::size_t cap);

// "16 MiB", "64 KiB", "100 bytes".
std::string describeSize(std::size_t bytes);

}  // namespace vimble
