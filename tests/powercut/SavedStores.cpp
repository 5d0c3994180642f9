// Reading a store file outside the recorded folder, through SQLite's default file system.
#include "tests/powercut/SavedStores.hpp"

#include <sqlite3.h>

#include <memory>

namespace vimble::test {

namespace fs = std::filesystem;

namespace {

// Turns the files a cut left into a verdict and a text listing of the stored values. The copy in
// scratch is opened and checked first, and only a store that passes is asked for its table and
// rows. query() hands back rows and error messages through the same string, so a failure at any
// step becomes the verdict.
constexpr const char* kStoreFile = "stores.sqlite";

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

// The rows of a query, tab between columns, a line each; the error when it fails.
bool query(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        out = sqlite3_errmsg(db);
        return false;
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(raw); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
            out += (column ? "\t" : "") + std::string(text ? text : "NULL");
        }
        out += '\n';
    }
    // The error replaces the rows gathered so far, so a partial listing never passes for a result.
    if (rc != SQLITE_DONE) {
        out = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

}  // namespace

SavedStores readSavedStores(const CutDisk::Files& files, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    CutDisk::Files copy;
    // The names are kept, since SQLite looks for a journal under the database's name plus
    // "-journal".
    for (const std::string suffix : {"", "-journal"})
        if (auto it = files.find(kStoreFile + suffix); it != files.end()) copy[it->first] = it->second;
    if (copy.empty()) return {"ok", ""};
    CutDisk::materialise(copy, scratch);

    sqlite3* raw = nullptr;
    // Names "unix" because a living RecordingVfs is the default. Playing a journal back needs
    // write access.
    const int rc = sqlite3_open_v2((scratch / kStoreFile).c_str(), &raw, SQLITE_OPEN_READWRITE, "unix");
    // Owned before rc is checked: a failed open can still hand out a connection to close.
    Connection db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) return {sqlite3_errstr(rc), ""};
    std::string check;
    if (!query(db.get(), "PRAGMA integrity_check", check)) return {check, ""};
    if (check != "ok\n") return {check, ""};
    std::string tables;
    if (!query(db.get(), "SELECT name FROM sqlite_master WHERE name = 'store_value'", tables))
        return {tables, ""};
    if (tables.empty()) return {"ok", ""};
    std::string rows;
    // quote() keeps kinds apart: the text 12 reads '12', the integer 12.
    if (!query(db.get(),
               "SELECT store, key, type, typeof(value), quote(value) FROM store_value ORDER BY store, key",
               rows))
        return {rows, ""};
    return {"ok", rows};
}

}  // namespace vimble::test
