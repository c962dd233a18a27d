#pragma once
// The persistent key-value store: integers, floats and strings under string keys, kept between
// runs in settings.db (SQLite) in the data folder. A write is durable when the call returns. A
// damaged database is reported once, kept aside for inspection and replaced by a fresh one; the
// game then goes on with defaults. A write that fails while the game runs (full disk, file gone)
// is reported once per kind of failure and the value is kept in memory. A data folder nobody can
// write is read and never written, with one warning. Checkpoints of the journal run on a worker
// (WalCheckpointer), so a write never waits for one. Used from the game thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace md {

class Log;

class Settings {
public:
    virtual ~Settings() = default;

    // Opens or creates `folder`/settings.db. Problems go to `log`, which must outlive the store;
    // when no file can be used the store still works, in memory only.
    static std::unique_ptr<Settings> open(const std::filesystem::path& folder, Log& log);
    // A store that lives only as long as the object; for tests and runs without a data folder.
    static std::unique_ptr<Settings> inMemory();

    // A key stored with another kind reads as the default.
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    virtual float getFloat(std::string_view key, float fallback = 0) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
};

}  // namespace md
