// Owning wrappers over a SQLite connection and its statements.
#include "runtime/storage/Sqlite.hpp"

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <utility>

namespace vimble::sqlite {

namespace {

// SQLite's message, with the system's reason when the file itself failed: "disk I/O error" alone
// does not tell a full disk from a broken one.
std::string describe(sqlite3* db, int code) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    std::string message = text ? text : sqlite3_errstr(code);
    const int primary = code & 0xff;
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL))
        message += std::string(": ") + std::strerror(systemError);
    return message;
}

[[noreturn]] void fail(sqlite3* db, int rc) {
    int code = db ? sqlite3_extended_errcode(db) : rc;
    if (code == 0) code = rc;
    throw SqliteError(code, describe(db, code));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc);
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) fail(db_, rc);
}

void Statement::bindText(int index, std::string_view text) {
    check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
}
void Statement::bindInt64(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
}
void Statement::bindDouble(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value));
}
void Statement::bindNull(int index) {
    check(sqlite3_bind_null(stmt_, index));
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, rc);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

ColumnType Statement::columnType(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_INTEGER:
            return ColumnType::Integer;
        case SQLITE_FLOAT:
            return ColumnType::Real;
        case SQLITE_TEXT:
            return ColumnType::Text;
        case SQLITE_BLOB:
            return ColumnType::Blob;
        default:
            return ColumnType::Null;
    }
}

std::int64_t Statement::columnInt64(int index) const {
    return sqlite3_column_int64(stmt_, index);
}
double Statement::columnDouble(int index) const {
    return sqlite3_column_double(stmt_, index);
}

std::string Statement::columnText(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    const int bytes = sqlite3_column_bytes(stmt_, index);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

Connection Connection::open(const std::filesystem::path& file, bool create) {
    return openWith(file, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
}

Connection Connection::openReadOnly(const std::filesystem::path& file) {
    return openWith(file, SQLITE_OPEN_READONLY);
}

Connection Connection::openWith(const std::filesystem::path& file, int modeFlags) {
    sqlite3* db = nullptr;
    // NOFOLLOW: a link in place of the file is never opened, so no write goes through one.
    const int flags = modeFlags | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        const std::string text = describe(db, code);
        sqlite3_close_v2(db);
        throw SqliteError(code, text);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return Connection(db);
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Connection::~Connection() {
    close();
}

void Connection::close() {
    // close_v2 finishes the close once the last statement of this connection is finalised.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::exec(std::string_view sql) {
    const std::string text(sql);
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db_, rc);
}

std::int64_t Connection::queryInt(std::string_view sql) {
    Statement statement = prepare(sql);
    return statement.step() ? statement.columnInt64(0) : 0;
}

void Connection::rollbackQuietly() noexcept {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace vimble::sqlite
