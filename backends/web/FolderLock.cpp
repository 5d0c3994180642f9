// One game per save folder in the browser build. Node has no flock, so under the driver the lock
// file names its holder's process, written whole by a link that fails when the file is there; a
// file naming no one, or a process that is gone (a kill -9), is taken over, so it never blocks
// the next start.
// A page has one game per tab and no other process to lock out: the lock is always its own.
#include "runtime/storage/FolderLock.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// A positive token for the lock taken, 0 when a live process holds it, or -1 with the reason in
// `problem` (memory the caller frees).
// clang-format off
EM_JS(int, vimbleTakeLock, (const char* pathText, char** problem), {
    if (!Module.vimbleLocks) Module.vimbleLocks = {next: 1, paths: {}};
    var locks = Module.vimbleLocks;
    if (typeof process == "undefined" || typeof require == "undefined") return locks.next++;
    var fs = require("fs");
    var path = UTF8ToString(pathText);
    var mine = path + "." + process.pid;
    try {
        fs.writeFileSync(mine, String(process.pid), {mode: 0o600});
        for (var attempt = 0; attempt < 2; ++attempt) {
            try {
                fs.linkSync(mine, path);
                locks.paths[locks.next] = path;
                return locks.next++;
            } catch (e) {
                if (e.code != "EEXIST") throw e;
            }
            if (Object.values(locks.paths).includes(path)) return 0;
            var holder = parseInt(fs.readFileSync(path, "utf8"), 10);
            if (holder > 0 && holder != process.pid) {
                try {
                    process.kill(holder, 0);
                    return 0;
                } catch (e) {
                    if (e.code == "EPERM") return 0;
                }
            }
            fs.unlinkSync(path);  // its holder is gone or let it go, and the lock with it
        }
        return 0;
    } catch (e) {
        HEAPU32[problem >> 2] = allocateUTF8(e.message || String(e));
        return -1;
    } finally {
        try { fs.unlinkSync(mine); } catch (e) {}
    }
});

EM_JS(void, vimbleDropLock, (int token), {
    var locks = Module.vimbleLocks;
    var path = locks && locks.paths[token];
    if (!path) return;
    delete locks.paths[token];
    // The file stays, naming no one, as the desktop's lock file stays.
    try { require("fs").writeFileSync(path, ""); } catch (e) {}
});
// clang-format on

}  // namespace

namespace vimble {

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    char* problem = nullptr;
    int token = vimbleTakeLock(file.c_str(), &problem);
    if (token > 0) return FolderLock(token);
    if (token == 0) return std::nullopt;
    std::string reason = problem ? problem : "unknown";
    free(problem);
    throw FolderLockError("the lock file " + file.string() + " cannot be made: " + reason);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ > 0) vimbleDropLock(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ > 0) vimbleDropLock(fd_);
}

}  // namespace vimble
