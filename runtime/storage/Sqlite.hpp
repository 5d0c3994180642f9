// Owning wrappers over one SQLite connection and its prepared statements, used by the store
// database only; failures become SqliteError carrying SQLite's extended result code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vimble::sqlite {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    // The extended result code; primaryCode() masks it down to SQLITE_CORRUPT, SQLITE_NOTADB, ...
    int code() const { return code_; }
    int primaryCode() const { return code_ & 0xff; }

private:
    int code_;
};

enum class ColumnType { Integer, Real, Text, Blob, Null };

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1, as in SQL ("?1").
    void bindText(int index, std::string_view text);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindNull(int index);

    // True when a row is ready to read, false when the statement has finished.
    bool step();
    // Ready to run again with new parameters.
    void reset();

    ColumnType columnType(int index) const;
    std::int64_t columnInt64(int index) const;
    double columnDouble(int index) const;
    std::string columnText(int index) const;

private:
    void check(int rc) const;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
public:
    // How long a statement waits for another connection's lock (a second game, or a reader such
    // as the driver's "stores") before giving up with "database is locked". Long enough for any
    // save of ours to finish, short enough that a game stuck behind a hung peer still carries on.
    static constexpr int kBusyTimeoutMs = 3000;

    // Opens (and, with create, makes) the file read-write; SQLite falls back to read-only when
    // only reading is allowed.
    static Connection open(const std::filesystem::path& file, bool create);
    // Reads only: never creates, changes or takes a lock that a writer would wait on for long.
    static Connection openReadOnly(const std::filesystem::path& file);
    Connection() = default;
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    bool isOpen() const { return db_ != nullptr; }
    void close();
    // Runs SQL without parameters (pragmas, schema, transaction control).
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(db_, sql); }
    // The first column of the first row of a query without parameters.
    std::int64_t queryInt(std::string_view sql);
    // Undoes an open transaction, if any; never throws, so it is safe in a failure path.
    void rollbackQuietly() noexcept;

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    static Connection openWith(const std::filesystem::path& file, int modeFlags);
    sqlite3* db_ = nullptr;
};

}  // namespace vimble::sqlite
