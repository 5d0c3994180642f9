// The outcome of a save or a file write: success, or one clear sentence saying what failed.
#pragma once

#include <string>
#include <utility>

namespace vimble {

class StorageResult {
public:
    static StorageResult success() { return StorageResult{}; }
    static StorageResult failure(std::string message) { return StorageResult{std::move(message)}; }

    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& error() const { return error_; }

private:
    StorageResult() = default;
    explicit StorageResult(std::string message) : error_(std::move(message)) {
        if (error_.empty()) error_ = "unknown storage failure";
    }
    std::string error_;
};

}  // namespace vimble
