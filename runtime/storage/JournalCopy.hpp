// A private copy of a database file together with the rollback journal a crash left beside it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vimble {

// Only a writer may play a hot journal back, and a reader of the game's file must never write
// it. SQLite plays the journal back into this copy instead, so the copy reads as the last save
// that was whole. The copy's folder goes with the object.
class JournalCopy {
public:
    // Copies `file` and `file`-journal into a new folder in the system's temp folder. Fails (null,
    // with `why`) when they cannot be copied or keep changing while they are copied, as when
    // another game plays the journal back at that moment.
    static std::unique_ptr<JournalCopy> take(const std::filesystem::path& file, std::string& why);
    JournalCopy(const JournalCopy&) = delete;
    JournalCopy& operator=(const JournalCopy&) = delete;
    ~JournalCopy();

    const std::filesystem::path& file() const { return file_; }

private:
    // Only take() makes a copy; the key keeps the constructor usable by make_unique.
    struct TakeKey {
        explicit TakeKey() = default;
    };

public:
    JournalCopy(TakeKey, std::filesystem::path folder, std::filesystem::path file)
        : folder_(std::move(folder)), file_(std::move(file)) {}

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

}  // namespace vimble
