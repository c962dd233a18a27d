#pragma once
// A thin owner of an SQLite connection and its prepared statements: every handle is released by
// its destructor, and every failure comes back as SQLite's result code, with the message from
// the connection. Values only ever reach SQL through bound parameters.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace md {

class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    ~SqliteStatement() { sqlite3_finalize(statement_); }
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in SQLite. A failed bind is kept and returned by the
    // next step() or run(), so callers check one result per statement.
    void bind(int index, int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view text);

    // SQLITE_ROW while there are rows, then SQLITE_DONE, or an error code.
    int step();
    // Steps to the end and makes the statement ready for new parameters; SQLITE_OK or an error.
    int run();
    void reset();

    int columnType(int column) const { return sqlite3_column_type(statement_, column); }
    int64_t columnInt(int column) const { return sqlite3_column_int64(statement_, column); }
    double columnDouble(int column) const { return sqlite3_column_double(statement_, column); }
    std::string columnText(int column) const;

private:
    void keepBindError(int result);

    sqlite3_stmt* statement_ = nullptr;
    int bindError_ = SQLITE_OK;
};

class SqliteConnection {
public:
    enum class Access { ReadWrite, ReadOnly };
    // Opens the file for reading and writing, creating it when missing; see openResult(). ReadOnly
    // is for a file nobody can write (a read-only data folder): it is read as it is, without the
    // journal files a WAL database needs beside it and without locks.
    explicit SqliteConnection(const std::filesystem::path& file, Access access = Access::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    int openResult() const { return openResult_; }
    // Whether closing the last connection copies the journal into the database and deletes it.
    void setCheckpointOnClose(bool checkpoint) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
    }
    // How long a statement waits for another connection's lock before giving up with SQLITE_BUSY.
    void setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }
    // Runs SQL text that has no parameters and no rows worth reading.
    int exec(const char* sql);
    int prepare(const char* sql, SqliteStatement& out);
    std::string errorMessage() const;
    // The operating system's error number behind the last failure (ENOSPC, EACCES, ...), or 0.
    int systemErrno() const { return db_ ? sqlite3_system_errno(db_) : 0; }
    // Whether `result` failed for want of room on the disk.
    bool diskFull(int result) const;
    // Turns off SQLite's own checkpoints, which run inside the committing call; whoever does this
    // runs them elsewhere (WalCheckpointer).
    int disableAutoCheckpoint() { return exec("PRAGMA wal_autocheckpoint=0"); }
    int restoreAutoCheckpoint() { return exec("PRAGMA wal_autocheckpoint=1000"); }
    // Copies what it can of the journal into the database without waiting for any lock; true when
    // it copied every frame the journal held.
    bool checkpointPassive() {
        int frames = 0;
        int copied = 0;
        int result = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        return result == SQLITE_OK && copied == frames;
    }
    // True when the file at the opened path is gone or is another file now.
    bool hasMoved() const;

private:
    sqlite3* db_ = nullptr;
    int openResult_ = SQLITE_OK;
};

}  // namespace md
