#include "engine/settings/settings.h"

#include "engine/log/log.h"
#include "engine/settings/setting_value.h"
#include "engine/settings/settings_file.h"
#include "engine/settings/settings_recovery.h"
#include "engine/storage/database_files.h"

#include <set>
#include <system_error>
#include <utility>

namespace md {

namespace {

// Reads come from a copy in memory, because the game reads settings every frame; every change
// goes to the file at once, so it is kept when the call returns. Without a file (in-memory store,
// or no usable data folder) the copy is all there is.
class StoredSettings final : public Settings {
public:
    StoredSettings() = default;
    explicit StoredSettings(SettingValues values) : values_(std::move(values)) {}
    StoredSettings(std::filesystem::path folder, Log& log, std::unique_ptr<SettingsFile> file)
        : folder_(std::move(folder)), log_(&log), file_(std::move(file)) {
        if (file_) values_ = file_->load(log);
    }

    int getInt(std::string_view key, int fallback) const override { return read(key, fallback); }
    float getFloat(std::string_view key, float fallback) const override { return read(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        return read(key, std::string(fallback));
    }
    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

    void setInt(std::string_view key, int value) override { store(key, value); }
    void setFloat(std::string_view key, float value) override { store(key, value); }
    void setString(std::string_view key, std::string_view value) override { store(key, std::string(value)); }

    void deleteKey(std::string_view key) override {
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
        save([&](SettingsFile& file) { return file.erase(key); });
    }

    void deleteAll() override {
        values_.clear();
        save([](SettingsFile& file) { return file.eraseAll(); });
    }

private:
    // A failure kind of our own, next to SQLite's result codes.
    static constexpr int kFileMoved = -1;

    // A value stored under another kind reads as the fallback.
    template <typename T>
    T read(std::string_view key, T fallback) const {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : fallback;
    }

    void store(std::string_view key, SettingValue value) {
        auto& kept = values_.insert_or_assign(std::string(key), std::move(value)).first->second;
        save([&](SettingsFile& file) { return file.put(key, kept); });
    }

    template <typename Write>
    void save(Write write) {
        if (!file_) return;
        if (file_->hasMoved()) return recoverMovedFile();
        if (auto error = write(*file_)) reportWriteError(*error);
    }

    void recoverMovedFile() {
        const std::filesystem::path file = file_->path();
        file_.reset();
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            // Someone put another file there; it is theirs, so leave it alone.
            reportOnce(kFileMoved, "settings: " + file.string() +
                                       " was replaced while the game ran; settings changed from now on "
                                       "are kept in memory until the game ends");
            return;
        }
        reportOnce(kFileMoved, "settings: " + file.string() +
                                   " was removed while the game ran; writing the current settings to a new one");
        file_ = reopenRemovedSettingsFile(folder_, *log_);
        if (file_)
            if (auto failure = file_->putAll(values_)) reportWriteError(*failure);
    }

    void reportWriteError(const SettingsWriteError& error) {
        // One report per kind (disk full, no access, ...) so that a full disk does not flood the log.
        reportOnce(error.code & 0xff, "settings: cannot save to " + file_->path().string() + " (" + error.message +
                                          "); changed settings are kept in memory until the game ends");
    }

    void reportOnce(int kind, const std::string& message) {
        if (reported_.insert(kind).second) log_->error(message);
    }

    SettingValues values_;
    std::filesystem::path folder_;
    Log* log_ = nullptr;
    std::unique_ptr<SettingsFile> file_;
    std::set<int> reported_;
};

}  // namespace

std::unique_ptr<Settings> Settings::open(const std::filesystem::path& folder, Log& log) {
    // Read, never written: the player keeps the progress stored there, and the log says once why
    // nothing new is kept.
    if (folderIsReadOnly(folder)) return std::make_unique<StoredSettings>(readOnlySettings(folder, log));
    return std::make_unique<StoredSettings>(folder, log, openSettingsFile(folder, log));
}

std::unique_ptr<Settings> Settings::inMemory() { return std::make_unique<StoredSettings>(); }

}  // namespace md
