// The two stores on disk against raw SQLite doing the same writes. `Store/Settings` writes one
// integer setting per iteration through the settings store and, alternating with it, the same
// upsert through a prepared statement on a bare database with the same table and the same
// journal (WAL, synchronous NORMAL); `Store/Analytics` does the same for one analytics event
// against a prepared INSERT. Both run exactly 20,000 writes a side and report the longest single
// write (`longest_ms`, `raw_longest_ms`): a write on the main loop that takes longer than a
// frame's spare time is a stall the player sees, whatever the average.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "packages/analytics/event_store.h"

namespace md::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 20000;

// A fresh folder under the system's temporary folder, removed again at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(fs::temp_directory_path() / ("md-bench-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A bare database with one prepared write, set up as the stores set theirs up.
class RawTable {
public:
    RawTable(const fs::path& file, const char* schema, const char* write) {
        sqlite3_open(file.string().c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, schema, nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, write, -1, &statement_, nullptr);
    }
    ~RawTable() {
        sqlite3_finalize(statement_);
        sqlite3_close(db_);
    }
    sqlite3_stmt* statement() { return statement_; }
    bool step() {
        bool done = sqlite3_step(statement_) == SQLITE_DONE;
        sqlite3_reset(statement_);
        return done;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// Paired timing that also keeps the longest single call of each side.
class LongestWrite {
public:
    template <class F>
    double time(int side, F&& work) {
        auto begin = std::chrono::steady_clock::now();
        work();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        longest_[side] = std::max(longest_[side], s);
        total_[side] += s;
        return s;
    }
    void report(benchmark::State& state, int writes) const {
        state.counters["us_per_write"] = total_[0] * 1e6 / writes;
        state.counters["raw_us_per_write"] = total_[1] * 1e6 / writes;
        state.counters["ratio"] = total_[1] > 0 ? total_[0] / total_[1] : 0;
        state.counters["longest_ms"] = longest_[0] * 1e3;
        state.counters["raw_longest_ms"] = longest_[1] * 1e3;
    }

private:
    double longest_[2] = {0, 0};
    double total_[2] = {0, 0};
};

void SettingsWrites(benchmark::State& state) {
    ScratchFolder folder("settings");
    Log log;
    auto settings = Settings::open(folder.path(), log);
    RawTable raw(folder.path() / "raw.db",
                 "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)",
                 "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    LongestWrite timing;
    int writes = 0;
    for (auto _ : state) {
        // A handful of keys, as the game has: most writes update a row that is there.
        const std::string key = "Key" + std::to_string(writes % 8);
        state.SetIterationTime(timing.time(0, [&] { settings->setInt(key, writes); }));
        timing.time(1, [&] {
            sqlite3_bind_text(raw.statement(), 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(raw.statement(), 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(raw.statement(), 3, writes);
            raw.step();
        });
        ++writes;
    }
    timing.report(state, writes);
    if (settings->getInt("Key" + std::to_string((writes - 1) % 8)) != writes - 1)
        state.SkipWithError("the last write did not read back");
}

void AnalyticsWrites(benchmark::State& state) {
    ScratchFolder folder("analytics");
    Log log;
    pkg::DependencyStatus problem{};
    auto store = pkg::EventStore::open(folder.path(), log, problem);
    if (!store) {
        state.SkipWithError("cannot open analytics.db");
        return;
    }
    RawTable raw(folder.path() / "raw.db",
                 "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY, time REAL, name TEXT NOT NULL, "
                 "param TEXT, value TEXT)",
                 "INSERT INTO events(time, name, param, value) VALUES(?1, ?2, ?3, ?4)");
    LongestWrite timing;
    int writes = 0;
    std::string error;
    pkg::AnalyticsEvent event{0, 0, "LevelDesignEvents", "PauseClicked", "Level1"};
    for (auto _ : state) {
        event.time = writes * 0.5;
        state.SetIterationTime(timing.time(0, [&] { store->append(event, error); }));
        timing.time(1, [&] {
            sqlite3_bind_double(raw.statement(), 1, event.time);
            sqlite3_bind_text(raw.statement(), 2, event.name.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(raw.statement(), 3, event.param->c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(raw.statement(), 4, event.value->c_str(), -1, SQLITE_STATIC);
            raw.step();
        });
        ++writes;
    }
    timing.report(state, writes);
    if (!error.empty()) state.SkipWithError(error.c_str());
}

BENCHMARK(SettingsWrites)->Name("Store/Settings")->Iterations(kWrites)->UseManualTime();
BENCHMARK(AnalyticsWrites)->Name("Store/Analytics")->Iterations(kWrites)->UseManualTime();

}  // namespace
}  // namespace md::bench
