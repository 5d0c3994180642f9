// The layout of the store file, and the check that tells our file from a damaged or foreign one.
#pragma once

#include <string>

#include "runtime/storage/Sqlite.hpp"

namespace vimble::store_schema {

// PRAGMA user_version of the layout below; a file of another version is not read.
inline constexpr int kSchemaVersion = 1;
// PRAGMA application_id marking the file as this game's stores ("VMBL").
inline constexpr int kApplicationId = 0x564D424C;

enum class Verdict {
    Empty,    // a new or zero-length file: the schema is created
    Ours,     // this game's stores, whole
    Damaged,  // the integrity check found faults
    Foreign,  // a sound SQLite file holding something else
};

struct Inspection {
    Verdict verdict;
    std::string detail;  // for Damaged and Foreign: what was found, in a few words
};

// Checks an open file. Throws SqliteError when SQLite cannot read it at all (not a database,
// malformed header, I/O error): the caller decides what that means.
Inspection inspect(sqlite::Connection& db);

// Creates the table, the readable view and the file's marks, in one transaction.
void create(sqlite::Connection& db);

}  // namespace vimble::store_schema
