// Copying a database and its hot journal so that the copy, not the game's file, is rolled back.
#include "runtime/storage/JournalCopy.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace vimble {

namespace fs = std::filesystem;

namespace {

// A few tries: a file that changes under every one of them is being written by someone else.
constexpr int kCopyTries = 3;

// Only a regular file, never through a link: a folder in place of the journal reads as none.
std::optional<std::string> readAll(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool writeAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return !out.fail();
}

fs::path journalOf(const fs::path& file) {
    fs::path journal = file;
    journal += "-journal";
    return journal;
}

}  // namespace

std::unique_ptr<JournalCopy> JournalCopy::take(const fs::path& file, std::string& why) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "vimble-stores-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        why = "no private folder to copy it into";
        return nullptr;
    }
    auto copy = std::make_unique<JournalCopy>(TakeKey{}, pattern, fs::path(pattern) / file.filename());
    for (int attempt = 0; attempt < kCopyTries; ++attempt) {
        // The journal holds the pages as they were before the save, so it fixes the file it was
        // taken with whatever state of the save that file is in, as long as the file does not
        // change between the two reads around it.
        const std::optional<std::string> before = readAll(file);
        const std::optional<std::string> journal = readAll(journalOf(file));
        const std::optional<std::string> after = readAll(file);
        if (!before || !after) {
            why = "it cannot be read";
            return nullptr;
        }
        if (!journal) {
            why = "its journal went away while it was read";
            return nullptr;
        }
        if (*before != *after) continue;
        if (!writeAll(copy->file_, *before) || !writeAll(journalOf(copy->file_), *journal)) {
            why = "it cannot be copied to " + copy->folder_.string();
            return nullptr;
        }
        return copy;
    }
    why = "it kept changing while it was read";
    return nullptr;
}

JournalCopy::~JournalCopy() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace vimble
