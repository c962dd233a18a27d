/*
 * A connection prepares a statement; the caller then binds, steps, reads columns and resets it for
 * the next use. SQLite's codes are passed on as they come, except that run() turns SQLITE_DONE
 * into SQLITE_OK. Nothing here throws on an SQLite error, so a failed open shows only in
 * openResult().
 */
#include "engine/storage/sqlite_connection.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace md {

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), bindError_(other.bindError_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far would leak without this. The self-check above keeps it from
        // destroying the one being assigned.
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
        bindError_ = other.bindError_;
    }
    return *this;
}

void SqliteStatement::keepBindError(int result) {
    // The first error wins: if bind 1 fails and bind 2 works, step() still returns the code of
    // bind 1.
    if (bindError_ == SQLITE_OK) bindError_ = result;
}

void SqliteStatement::bind(int index, int64_t value) { keepBindError(sqlite3_bind_int64(statement_, index, value)); }

void SqliteStatement::bind(int index, double value) { keepBindError(sqlite3_bind_double(statement_, index, value)); }

void SqliteStatement::bind(int index, std::string_view text) {
    // Transient: SQLite takes its own copy, so the caller's view may end before the step.
    keepBindError(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

int SqliteStatement::step() {
    // Running anyway would use NULL for the parameter that failed to bind.
    if (bindError_ != SQLITE_OK) return bindError_;
    return sqlite3_step(statement_);
}

int SqliteStatement::run() {
    int result = step();
    while (result == SQLITE_ROW) result = step();
    // `result` is already saved, so the reset cannot lose it. It also ends the statement's hold on
    // its locks, even after an error.
    reset();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset() alone keeps the old parameter values.
    sqlite3_clear_bindings(statement_);
    bindError_ = SQLITE_OK;
}

std::string SqliteStatement::columnText(int column) const {
    // Must come before sqlite3_column_bytes(): it may convert the value to UTF-8, and the length
    // has to be that of the converted text. SQL NULL gives a null pointer, returned as "".
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // Length from SQLite, so text holding a zero byte comes back whole.
    int length = sqlite3_column_bytes(statement_, column);
    return text ? std::string(text, static_cast<size_t>(length)) : std::string();
}

namespace {

// A file name as an SQLite URI: the characters a URI gives a meaning to are escaped.
std::string immutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    // For example, "a#1.db" becomes "file:a%231.db?immutable=1"; unescaped, the # would end the
    // file name.
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file, Access access) {
    if (access == Access::ReadOnly)
        openResult_ =
            sqlite3_open_v2(immutableUri(file).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    else openResult_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
}

bool SqliteConnection::diskFull(int result) const {
    // The low byte is the primary code: SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10,
    // SQLITE_IOERR. The errno belongs to the latest failure, so ask before using the connection
    // again.
    return (result & 0xff) == SQLITE_FULL || ((result & 0xff) == SQLITE_IOERR && systemErrno() == ENOSPC);
}

SqliteConnection::~SqliteConnection() {
    // The _v2 form waits for any statement still alive instead of failing with SQLITE_BUSY.
    sqlite3_close_v2(db_);
}

int SqliteConnection::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

int SqliteConnection::prepare(const char* sql, SqliteStatement& out) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    // Assigned on failure too: `out` then holds null and its former statement is gone.
    out = SqliteStatement(statement);
    return result;
}

// Without a handle there is no connection to ask, so the text comes from the open's code.
std::string SqliteConnection::errorMessage() const { return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(openResult_); }

bool SqliteConnection::hasMoved() const {
    int moved = 0;
    // When SQLite cannot answer, the file counts as not moved.
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

}  // namespace md
