#pragma once
// One settings.db that has passed its checks: an SQLite database holding exactly the table
// settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value), open in WAL mode, with its write
// statements ready. Every write is one statement outside any transaction, so it is its own
// committed transaction when the call returns.
#include "engine/settings/setting_value.h"
#include "engine/storage/sqlite_connection.h"
#include "engine/storage/wal_checkpointer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace md {

class Log;

// Why a file could not be used. A damaged file (not a database, fails its integrity check, or
// has the wrong table) is to be kept aside and replaced; any other problem (locked, no access,
// no room) leaves the file alone.
struct SettingsFileProblem {
    bool damaged = false;
    std::string what;
};

// A write that did not reach the file: SQLite's result code and its message, taken at once.
struct SettingsWriteError {
    int code = 0;
    std::string message;
};

class SettingsFile {
public:
    using Opened = std::variant<std::unique_ptr<SettingsFile>, SettingsFileProblem>;

    // Opens `file`, creating it (and its table) when missing or empty.
    static Opened open(const std::filesystem::path& file);
    // Opens `file` in a folder nobody can write, for load() only.
    static Opened openReadOnly(const std::filesystem::path& file);

    const std::filesystem::path& path() const { return path_; }

    // Every row. A row whose value does not fit its kind is left out with a warning, so that it
    // reads as the default.
    SettingValues load(Log& log);

    // Each returns nothing when the write is committed, and what went wrong otherwise.
    std::optional<SettingsWriteError> put(std::string_view key, const SettingValue& value);
    std::optional<SettingsWriteError> erase(std::string_view key);
    std::optional<SettingsWriteError> eraseAll();
    // Writes every value in one transaction, for filling a newly made file.
    std::optional<SettingsWriteError> putAll(const SettingValues& values);

    // True when settings.db was removed or replaced by another file since it was opened.
    bool hasMoved() const { return connection_.hasMoved(); }

private:
    SettingsFile(const std::filesystem::path& file, SqliteConnection::Access access);
    // Empty when the file can be used; the problem otherwise.
    std::optional<SettingsFileProblem> prepareForUse();
    std::optional<SettingsFileProblem> prepareForReading();
    std::optional<SettingsWriteError> committed(int result);
    std::optional<SettingsFileProblem> checkIntegrity();
    std::optional<SettingsFileProblem> checkTable(bool& needsTable);
    std::optional<SettingsFileProblem> setUpJournal();
    std::optional<SettingsFileProblem> prepareStatements();
    SettingsFileProblem problemFrom(int result, std::string_view during) const;
    std::optional<SettingsWriteError> writeError(int result) const;

    std::filesystem::path path_;
    SqliteConnection connection_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
    SqliteStatement deleteAll_;
    // After the connection: it stops before the connection closes and folds in the journal.
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace md
