#include "engine/settings/settings_recovery.h"

#include "engine/log/log.h"

#include <array>
#include <string>
#include <string_view>
#include <system_error>

namespace md {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInMemory = "; settings are kept in memory until the game ends";

// The database itself, then the journal files SQLite keeps next to it: ours in WAL mode, and
// the rollback journal another tool may have left.
constexpr std::array<std::string_view, 4> kDatabaseFiles = {"", "-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

bool isTaken(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The first of settings.db.damaged, settings.db.damaged-2, ... whose database and journal names
// are all free, so an earlier copy is never overwritten. Journal files keep SQLite's naming
// (settings.db.damaged-wal), so opening the kept copy with any SQLite tool reads its journal too.
fs::path freeAsideName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path aside = withSuffix(file, n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n));
        bool taken = false;
        for (std::string_view part : kDatabaseFiles) taken = taken || isTaken(withSuffix(aside, part));
        if (!taken) return aside;
    }
}

// Moves the file and its journal files aside; returns what went wrong, or nothing.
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

std::string makeFolder(const fs::path& folder) {
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);
    return error ? error.message() : std::string();
}

std::unique_ptr<SettingsFile> replaceDamaged(const fs::path& file, const std::string& what, Log& log) {
    const std::string damaged = "settings: " + file.string() + " is damaged (" + what + ")";
    const fs::path aside = freeAsideName(file);
    if (std::string error = moveAside(file, aside); !error.empty()) {
        log.error(damaged + " and cannot be moved aside (" + error + ")" + std::string(kInMemory));
        return nullptr;
    }
    auto fresh = SettingsFile::open(file);
    if (auto* ready = std::get_if<std::unique_ptr<SettingsFile>>(&fresh)) {
        log.error(damaged + "; kept it as " + aside.string() +
                  " and started a fresh one, so every setting is back to its default");
        return std::move(*ready);
    }
    log.error(damaged + "; kept it as " + aside.string() + ", but a fresh one cannot be made (" +
              std::get<SettingsFileProblem>(fresh).what + ")" + std::string(kInMemory));
    return nullptr;
}

}  // namespace

fs::path settingsFilePath(const fs::path& folder) { return folder / "settings.db"; }

std::unique_ptr<SettingsFile> openSettingsFile(const fs::path& folder, Log& log) {
    if (std::string error = makeFolder(folder); !error.empty()) {
        log.error("settings: cannot make the data folder " + folder.string() + " (" + error + ")" +
                  std::string(kInMemory));
        return nullptr;
    }
    const fs::path file = settingsFilePath(folder);
    auto opened = SettingsFile::open(file);
    if (auto* ready = std::get_if<std::unique_ptr<SettingsFile>>(&opened)) return std::move(*ready);
    const auto& problem = std::get<SettingsFileProblem>(opened);
    if (problem.damaged) return replaceDamaged(file, problem.what, log);
    log.error("settings: cannot use " + file.string() + " (" + problem.what + ")" + std::string(kInMemory));
    return nullptr;
}

std::unique_ptr<SettingsFile> reopenRemovedSettingsFile(const fs::path& folder, Log& log) {
    const fs::path file = settingsFilePath(folder);
    for (std::string_view part : kDatabaseFiles) {
        std::error_code error;
        if (!part.empty()) fs::remove(withSuffix(file, part), error);
    }
    return openSettingsFile(folder, log);
}

}  // namespace md
