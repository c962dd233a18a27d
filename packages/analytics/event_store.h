#pragma once
// The analytics queue on disk: analytics.db, table events(seq INTEGER PRIMARY KEY, time REAL,
// name TEXT NOT NULL, param TEXT, value TEXT), one row per event in the order they were logged.
// Each event is its own committed transaction (WAL, synchronous NORMAL: kept when the process
// crashes). Not thread-safe by itself; the client serialises calls.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/analytics/dependency_status.h"

namespace md {
class Log;
class SqliteConnection;
class SqliteStatement;
class WalCheckpointer;
}  // namespace md

namespace pkg {

struct AnalyticsEvent {
    long long seq = 0;
    double time = 0;
    std::string name;
    std::optional<std::string> param;
    std::optional<std::string> value;
};

class EventStore {
public:
    // Opens or creates `folder`/analytics.db; a damaged file is kept aside and replaced.
    static std::unique_ptr<EventStore> open(const std::filesystem::path& folder, md::Log& log,
                                            DependencyStatus& problem);
    ~EventStore();

    bool append(const AnalyticsEvent& e, std::string& error);
    std::vector<AnalyticsEvent> readAll() const;
    // Whether a write would succeed now.
    bool writable() const;

private:
    EventStore();
    std::unique_ptr<md::SqliteConnection> db_;
    std::unique_ptr<md::SqliteStatement> insert_;
    // Last: it stops before the connection closes.
    std::unique_ptr<md::WalCheckpointer> checkpointer_;
};

}  // namespace pkg
