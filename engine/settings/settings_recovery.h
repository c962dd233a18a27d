#pragma once
// Getting a usable settings.db in the data folder whatever state the folder is in: makes the
// folder and the file when missing, keeps a damaged file aside (with its journal files) and
// starts a fresh one. Every problem is reported through the log, once, naming the file.
#include "engine/settings/settings_file.h"

#include <filesystem>
#include <memory>

namespace md {

class Log;

std::filesystem::path settingsFilePath(const std::filesystem::path& folder);

// The settings stored in a data folder nobody can write, read without writing anything there; the
// folder's state is reported once, as a warning.
SettingValues readOnlySettings(const std::filesystem::path& folder, Log& log);

// Nothing when no file can be used; the caller then keeps settings in memory only.
std::unique_ptr<SettingsFile> openSettingsFile(const std::filesystem::path& folder, Log& log);

// For a settings.db removed while the game had it open (and whose connection is closed now):
// SQLite leaves the journal files of a vanished database behind; they go first, so that nothing
// of the old database mixes into the new file, and then a fresh file is made.
std::unique_ptr<SettingsFile> reopenRemovedSettingsFile(const std::filesystem::path& folder, Log& log);

}  // namespace md
