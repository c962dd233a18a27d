/*
 * Opening runs in a fixed order: make the folder, open the file and, only for a file reported as
 * damaged, rename it and open once more. The helpers report by text, where an empty string means
 * success, and a null pointer from the openers means the reason is already in the log. The
 * read-only path goes its own way: it makes no folder and hands back plain values instead of an
 * open file.
 */
#include "engine/settings/settings_recovery.h"

#include "engine/log/log.h"
#include "engine/storage/database_files.h"

#include <array>
#include <string>
#include <string_view>
#include <system_error>

namespace md {

namespace fs = std::filesystem;

namespace {

// Begins with "; " because it is glued to the end of a message.
constexpr std::string_view kInMemory = "; settings are kept in memory until the game ends";

// An existing folder is no error. An empty path is skipped, since create_directories() would fail
// on it although a bare "settings.db" is a usable relative path.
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
    // The move has freed the name, so this starts from nothing. A second failure ends in null,
    // whatever its kind, so there is no loop of renames.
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

SettingValues readOnlySettings(const fs::path& folder, Log& log) {
    const fs::path file = settingsFilePath(folder);
    const std::string noted = "settings: the data folder " + folder.string() +
                              " cannot be written; the stored settings are read, and changes are kept in memory "
                              "until the game ends";
    std::error_code error;
    // A folder without the file gets its own wording, not the "cannot be read" of a failed open.
    if (!fs::exists(file, error)) {
        log.warning(noted + " (it holds no settings yet)");
        return {};
    }
    auto opened = SettingsFile::openReadOnly(file);
    if (auto* ready = std::get_if<std::unique_ptr<SettingsFile>>(&opened)) {
        log.warning(noted);
        // The values are returned on their own; `opened` owns the file object and destroys it on
        // return.
        return (*ready)->load(log);
    }
    log.warning(noted + "; " + file.string() + " cannot be read (" + std::get<SettingsFileProblem>(opened).what +
                "), so every setting reads as its default");
    return {};
}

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

// removeJournals() skips the database name itself and ignores journals that are not there. The
// rest is the normal open, so a folder that vanished too is made again.
std::unique_ptr<SettingsFile> reopenRemovedSettingsFile(const fs::path& folder, Log& log) {
    removeJournals(settingsFilePath(folder));
    return openSettingsFile(folder, log);
}

}  // namespace md
