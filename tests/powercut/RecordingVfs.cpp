// Each method runs on the default file system first; what succeeded is told to the disk.
#include "tests/powercut/RecordingVfs.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace vimble::test {

namespace {

// SQLite's memory for one open file: this, then the default file system's own file.
struct File {
    // Must stay the first member: SQLite only knows a pointer to this base, and the methods below
    // cast it back to the whole File.
    sqlite3_file base;
    // Points just past this struct, into the same block of memory, so it needs no freeing of its
    // own.
    sqlite3_file* real;
    // Taken when the file is opened; a later recordTo() does not change where an open file
    // reports.
    CutDisk* disk;
    int node;        // -1: not told
    int folderNode;  // the folder to sync with the first sync, or -1
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// Closes the default's file only; the memory around both belongs to SQLite.
int onClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int onRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int onWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    const int rc = real(f)->pMethods->xWrite(real(f), data, amount, offset);
    File& file = *reinterpret_cast<File*>(f);
    // Unlike a plain write(), xWrite either stores the whole amount or fails, so on SQLITE_OK all
    // of the bytes are told. The offset comes with each call and needs no tracking.
    if (rc == SQLITE_OK && file.node >= 0)
        file.disk->wrote(file.node, offset,
                         CutDisk::Bytes(static_cast<const char*>(data), static_cast<std::size_t>(amount)));
    return rc;
}
int onTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = real(f)->pMethods->xTruncate(real(f), size);
    File& file = *reinterpret_cast<File*>(f);
    if (rc == SQLITE_OK && file.node >= 0) file.disk->truncated(file.node, size);
    return rc;
}
int onSync(sqlite3_file* f, int flags) {
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    File& file = *reinterpret_cast<File*>(f);
    if (rc == SQLITE_OK && file.node >= 0) {
        file.disk->synced(file.node);
        // The folder goes after the file, and the exchange leaves -1 behind, so later syncs of
        // this journal put only its data on the disk and no longer the folder's entries.
        if (file.folderNode >= 0) file.disk->synced(std::exchange(file.folderNode, -1));
    }
    return rc;
}
int onFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int onLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int onUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int onCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int onFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
// SQLite chooses its journal layout and syncs by this answer and the next one, so both come from
// the default: the recorded steps are then those of an ordinary save.
int onSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int onDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: no shared memory (the stores use a rollback journal) and no memory mapping, so every
// write passes through write() above.
constexpr sqlite3_io_methods kMethods = {
    .iVersion = 1,
    .xClose = onClose,
    .xRead = onRead,
    .xWrite = onWrite,
    .xTruncate = onTruncate,
    .xSync = onSync,
    .xFileSize = onFileSize,
    .xLock = onLock,
    .xUnlock = onUnlock,
    .xCheckReservedLock = onCheckReservedLock,
    .xFileControl = onFileControl,
    .xSectorSize = onSectorSize,
    .xDeviceCharacteristics = onDeviceCharacteristics,
};

bool exists(const char* path) {
    struct stat info {};
    return ::lstat(path, &info) == 0;
}

}  // namespace

// The default is looked up before this one registers; afterwards the same call would find this
// file system and forward to itself.
RecordingVfs::RecordingVfs() : real_(sqlite3_vfs_find(nullptr)) {
    if (!real_) throw std::runtime_error("SQLite has no default file system");
    vfs_ = *real_;
    // Version 2 includes xCurrentTimeInt64 but not the three system call hooks of version 3, which
    // are cleared below.
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes per open file. If File takes 32 and the default's file 120,
    // it allocates 152 and the default's part starts at byte 32.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "vimble-recording";
    // The way back from a static callback to this object. It replaces the default's own value in
    // the copy, so every forwarded call must pass real_, not the copy it was called with.
    vfs_.pAppData = this;
    vfs_.pNext = nullptr;
    vfs_.xOpen = open;
    vfs_.xDelete = remove;
    // The rest are the default's own: they change no file under the folder.
    vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
        return of(v).real_->xAccess(of(v).real_, name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int size, char* out) {
        return of(v).real_->xFullPathname(of(v).real_, name, size, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return of(v).real_->xDlOpen(of(v).real_, name); };
    vfs_.xDlError = [](sqlite3_vfs* v, int size, char* out) {
        of(v).real_->xDlError(of(v).real_, size, out);
    };
    vfs_.xDlSym = [](sqlite3_vfs* v, void* handle, const char* name) {
        return of(v).real_->xDlSym(of(v).real_, handle, name);
    };
    vfs_.xDlClose = [](sqlite3_vfs* v, void* handle) { of(v).real_->xDlClose(of(v).real_, handle); };
    vfs_.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
        return of(v).real_->xRandomness(of(v).real_, size, out);
    };
    vfs_.xSleep = [](sqlite3_vfs* v, int us) { return of(v).real_->xSleep(of(v).real_, us); };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) {
        return of(v).real_->xCurrentTime(of(v).real_, out);
    };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int size, char* out) {
        return of(v).real_->xGetLastError(of(v).real_, size, out);
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
        return of(v).real_->xCurrentTimeInt64(of(v).real_, out);
    };
    vfs_.xSetSystemCall = nullptr;
    vfs_.xGetSystemCall = nullptr;
    vfs_.xNextSystemCall = nullptr;
    // The 1 makes it the default. SQLite keeps the pointer itself, so vfs_ must stay at this
    // address until it is unregistered.
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK)
        throw std::runtime_error("cannot register the file system");
}

RecordingVfs::~RecordingVfs() {
    sqlite3_vfs_unregister(&vfs_);
}

int RecordingVfs::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    RecordingVfs& self = of(vfs);
    File& file = *reinterpret_cast<File*>(f);
    file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
    file.disk = self.disk_;
    // Set before anything can fail or return early: a file left at -1 works normally and tells
    // nothing.
    file.node = file.folderNode = -1;
    // SQLite passes no name for a temporary file; such a file is opened but never recorded.
    const bool existed = name && exists(name);
    const int rc = self.real_->xOpen(self.real_, name, file.real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // Null methods tell SQLite that there is nothing to close after a failed open.
        f->pMethods = nullptr;
        return rc;
    }
    f->pMethods = &kMethods;
    if (!file.disk || !name) return rc;
    const std::filesystem::path path(name);
    const bool created = !existed && (flags & SQLITE_OPEN_CREATE);
    if (auto node = file.disk->opened(path, created, false)) file.node = *node;
    constexpr int kJournals = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;
    // A new journal owes its folder a sync, paid in onSync(). That sync covers all entries of the
    // folder, the database's own name included if it is new too. When the folder is unknown to the
    // disk, nothing is owed.
    if ((flags & SQLITE_OPEN_CREATE) && (flags & kJournals))
        if (auto folder = file.disk->nodeAt(path.parent_path())) file.folderNode = *folder;
    return rc;
}

int RecordingVfs::remove(sqlite3_vfs* vfs, const char* name, int syncFolder) {
    RecordingVfs& self = of(vfs);
    const int rc = self.real_->xDelete(self.real_, name, syncFolder);
    // A journal that was not there makes xDelete return an error code, so no removal is told for
    // it.
    if (rc == SQLITE_OK && self.disk_) {
        self.disk_->removed(name, syncFolder != 0);
    }
    return rc;
}

}  // namespace vimble::test
