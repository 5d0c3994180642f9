// An SQLite file system over the default one that tells a CutDisk what each write and sync did.
#pragma once

#include <sqlite3.h>

#include "tests/powercut/CutDisk.hpp"

namespace vimble::test {

// Registered as the default for as long as it lives, so the game's stores go through it unchanged.
// The files work on the real disk as before; only the telling is added. The default Unix file
// system syncs a new journal's folder at the journal's first sync and, when asked, a folder after
// a removal: both are told as the folder's sync.
class RecordingVfs {
public:
    RecordingVfs();
    ~RecordingVfs();
    RecordingVfs(const RecordingVfs&) = delete;
    RecordingVfs& operator=(const RecordingVfs&) = delete;

    // Files opened from now on tell `disk` (none: nobody).
    void recordTo(CutDisk* disk) { disk_ = disk; }

private:
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int remove(sqlite3_vfs* vfs, const char* name, int syncFolder);
    static RecordingVfs& of(sqlite3_vfs* vfs) { return *static_cast<RecordingVfs*>(vfs->pAppData); }

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    CutDisk* disk_ = nullptr;
};

}  // namespace vimble::test
