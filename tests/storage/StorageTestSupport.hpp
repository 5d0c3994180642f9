// A fresh private storage folder per test, a reporter that records what it is told, direct
// access to the store file for building bad files and checking good ones, and a full disk.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/storage/StoreDatabase.hpp"

namespace vimble::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vimble-storage-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct ReportLog {
    std::vector<std::string> lines;
    StorageReporter reporter() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// A case's words as a test name: "a folder in its place" -> "a_folder_in_its_place".
inline std::string caseName(std::string words) {
    for (char& c : words) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return words;
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a file with SQLite itself, outside the store layer; fails the test on error.
inline void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// "ok" for a sound file, else SQLite's findings or error.
inline std::string integrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        result = sqlite3_errmsg(db);
    } else {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                auto& text = *static_cast<std::string*>(out);
                text += (text.empty() ? "" : "; ") + std::string(values[0] ? values[0] : "");
                return 0;
            },
            &result, nullptr);
        if (result.empty()) result = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return result;
}

// No file may grow while it lives: every write that would extend one fails (EFBIG), as on a full
// disk. Works for root too. It holds for the whole process, so tests that start the stores under
// it run them in a child (runWithFullDisk).
class FileGrowthBlocked {
public:
    FileGrowthBlocked() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit blocked = saved_;
        blocked.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &blocked);
    }
    ~FileGrowthBlocked() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileGrowthBlocked(const FileGrowthBlocked&) = delete;
    FileGrowthBlocked& operator=(const FileGrowthBlocked&) = delete;

private:
    rlimit saved_{};
    sighandler_t previousHandler_;
};

// Runs `body` in a forked child whose disk is full and answers the text it returns; a child that
// dies instead answers why.
inline std::string runWithFullDisk(const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(out[0]);
        FileGrowthBlocked diskFull;
        const std::string text = body();
        const ssize_t written = write(out[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed, status " + std::to_string(status);
    return text;
}

}  // namespace vimble::test
