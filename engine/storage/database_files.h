#pragma once
// What the stores (settings.db, analytics.db) do alike with their files: keep a damaged database
// aside with its journal files under a name that never replaces an earlier copy, tell a folder
// nobody can write, and run a database's full integrity check.
#include <filesystem>
#include <optional>
#include <string>

namespace md {

class SqliteConnection;

// The first of <file>.damaged, <file>.damaged-2, ... whose database and journal names are all
// free. Journal files keep SQLite's naming (x.damaged-wal), so any SQLite tool reads them along.
std::filesystem::path freeAsideName(const std::filesystem::path& file);
// Moves the database and its journal files aside; what went wrong, or "".
std::string moveAside(const std::filesystem::path& file, const std::filesystem::path& aside);
// Removes the journal files of a database that is gone.
void removeJournals(const std::filesystem::path& file);

// True when the folder exists and cannot be written (a read-only file system, or no rights).
bool folderIsReadOnly(const std::filesystem::path& folder);

// PRAGMA integrity_check: nothing when the database is sound, SQLite's verdict on one line when
// it is not. `result` gets SQLite's code when the check itself cannot run (a file that is not a
// database fails here, at its first read).
std::optional<std::string> integrityProblem(SqliteConnection& db, int& result);

}  // namespace md
