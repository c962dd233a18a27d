#include "engine/storage/database_files.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "engine/storage/sqlite_connection.h"

namespace md {

namespace fs = std::filesystem;

namespace {

// The database itself, then the journal files SQLite keeps next to it: WAL's, and the rollback
// journal another tool may have left.
constexpr std::array<std::string_view, 4> kDatabaseFiles = {"", "-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

bool isTaken(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

fs::path freeAsideName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path aside = withSuffix(file, n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n));
        bool taken = false;
        for (std::string_view part : kDatabaseFiles) taken = taken || isTaken(withSuffix(aside, part));
        if (!taken) return aside;
    }
}

std::string moveAside(const fs::path& file, const fs::path& aside) {
    for (std::string_view part : kDatabaseFiles) {
        fs::path from = withSuffix(file, part);
        if (!part.empty() && !isTaken(from)) continue;
        std::error_code error;
        fs::rename(from, withSuffix(aside, part), error);
        if (error) return "moving " + from.string() + ": " + error.message();
    }
    return {};
}

void removeJournals(const fs::path& file) {
    for (std::string_view part : kDatabaseFiles) {
        std::error_code error;
        if (!part.empty()) fs::remove(withSuffix(file, part), error);
    }
}

bool folderIsReadOnly(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return false;
    // access() answers for the process as it runs: EROFS holds for root too, EACCES for others.
    return access(folder.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES || errno == EPERM);
}

std::optional<std::string> integrityProblem(SqliteConnection& db, int& result) {
    SqliteStatement check;
    // The full check, not quick_check: it also compares every index with its table (a damaged key
    // index lets a second row in under the same key), and costs little for files this small.
    result = db.prepare("PRAGMA integrity_check(1)", check);
    if (result != SQLITE_OK) return std::nullopt;
    result = check.step();
    if (result != SQLITE_ROW) return std::nullopt;
    result = SQLITE_OK;
    std::string verdict = check.columnText(0);
    if (verdict == "ok") return std::nullopt;
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // a log entry is one line
    return verdict;
}

}  // namespace md
