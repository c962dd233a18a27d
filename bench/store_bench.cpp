// The two stores on disk against raw SQLite doing the same writes. `Store/Settings` writes one
// integer setting per iteration through the settings store and, alternating with it, the same
// upsert through a prepared statement on a bare database with the same table and the same
// journal (WAL, synchronous NORMAL); `Store/Analytics` does the same for one analytics event
// against a prepared INSERT. Both run exactly 20,000 writes a side and report the longest single
// write (`longest_ms`, `raw_longest_ms`): a write on the main loop that takes longer than a
// frame's spare time is a stall the player sees, whatever the average. Each write over 1 ms is
// told apart by what the kernel counted for the writing thread meanwhile (preempted by the
// scheduler, or blocked on a lock or the disk) and by what it did to the journal (grew it, started
// it over); MD_BENCH_TRACE_WRITES=1 prints every such write.
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// What happened around one write, from the kernel's accounting of the writing thread and from
// the journal file beside the database.
struct WriteTrace {
    double cpuSeconds = 0;          // on the processor, of the write's wall time
    long waits = 0;                 // voluntary context switches: blocked on a lock, the disk, a page
    long preemptions = 0;           // involuntary ones: the scheduler gave the core to someone else
    long pageFaults = 0;            // minor and major
    bool journalGrew = false;       // the -wal file was made longer
    bool journalRestarted = false;  // the write started the journal over from its first frame
};

// The state a write is compared before and after. The journal's header holds a checkpoint
// sequence number that goes up each time a writer starts the journal over.
class TraceProbe {
public:
    explicit TraceProbe(fs::path journal) : journal_(std::move(journal)) {}
    struct Sample {
        timespec cpu{};
        rusage usage{};
        std::uintmax_t journalBytes = 0;
        uint32_t journalSequence = 0;
    };
    Sample sample() const {
        Sample s;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &s.cpu);
        getrusage(RUSAGE_THREAD, &s.usage);
        std::error_code ec;
        s.journalBytes = fs::file_size(journal_, ec);
        if (ec) s.journalBytes = 0;
        if (std::FILE* f = std::fopen(journal_.c_str(), "rb")) {
            unsigned char header[16] = {};
            if (std::fread(header, 1, sizeof header, f) == sizeof header)
                s.journalSequence = uint32_t(header[12]) << 24 | uint32_t(header[13]) << 16 |
                                    uint32_t(header[14]) << 8 | uint32_t(header[15]);
            std::fclose(f);
        }
        return s;
    }
    static WriteTrace between(const Sample& a, const Sample& b) {
        WriteTrace t;
        t.cpuSeconds = double(b.cpu.tv_sec - a.cpu.tv_sec) + double(b.cpu.tv_nsec - a.cpu.tv_nsec) * 1e-9;
        t.waits = b.usage.ru_nvcsw - a.usage.ru_nvcsw;
        t.preemptions = b.usage.ru_nivcsw - a.usage.ru_nivcsw;
        t.pageFaults = (b.usage.ru_minflt - a.usage.ru_minflt) + (b.usage.ru_majflt - a.usage.ru_majflt);
        t.journalGrew = b.journalBytes > a.journalBytes;
        t.journalRestarted = b.journalSequence != a.journalSequence;
        return t;
    }

private:
    fs::path journal_;
};

// Paired timing that also keeps the longest single call of each side, and says of every write
// over a millisecond (a stall a frame would feel) what it went through. The samples around a
// write are taken outside its clock.
class LongestWrite {
public:
    static constexpr double kLongSeconds = 1e-3;

    LongestWrite(fs::path storeJournal, fs::path rawJournal)
        : probes_{TraceProbe(std::move(storeJournal)), TraceProbe(std::move(rawJournal))} {}

    template <class F>
    double time(int side, F&& work) {
        const TraceProbe::Sample before = probes_[side].sample();
        auto begin = std::chrono::steady_clock::now();
        work();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        const TraceProbe::Sample after = probes_[side].sample();
        longest_[side] = std::max(longest_[side], s);
        total_[side] += s;
        const WriteTrace trace = TraceProbe::between(before, after);
        grew_[side] += trace.journalGrew;
        restarted_[side] += trace.journalRestarted;
        if (s > kLongSeconds) note(side, s, trace);
        ++calls_[side];
        return s;
    }
    void report(benchmark::State& state, int writes) const {
        state.counters["us_per_write"] = total_[0] * 1e6 / writes;
        state.counters["raw_us_per_write"] = total_[1] * 1e6 / writes;
        state.counters["ratio"] = total_[1] > 0 ? total_[0] / total_[1] : 0;
        state.counters["longest_ms"] = longest_[0] * 1e3;
        state.counters["raw_longest_ms"] = longest_[1] * 1e3;
        // Of the store's writes over 1 ms: how many, and how many of those the thread spent
        // mostly off the processor having been preempted, blocked in the kernel, or faulting in
        // pages, and how many grew or restarted the journal. `long_cpu_ms` is their mean time on
        // the processor: near their wall time means the write itself did that much work.
        const Long& l = long_[0];
        state.counters["long_writes"] = l.count;
        state.counters["long_preempted"] = l.preempted;
        state.counters["long_blocked"] = l.blocked;
        state.counters["long_faulted"] = l.faulted;
        state.counters["long_grew_wal"] = l.grew;
        state.counters["long_restarted_wal"] = l.restarted;
        state.counters["long_cpu_ms"] = l.count ? l.cpuSeconds * 1e3 / l.count : 0;
        state.counters["wal_grew"] = grew_[0];
        state.counters["wal_restarts"] = restarted_[0];
        state.counters["raw_long_writes"] = long_[1].count;
        state.counters["raw_long_restarted_wal"] = long_[1].restarted;
    }

private:
    struct Long {
        int count = 0, preempted = 0, blocked = 0, faulted = 0, grew = 0, restarted = 0;
        double cpuSeconds = 0;
    };
    void note(int side, double seconds, const WriteTrace& t) {
        Long& l = long_[side];
        ++l.count;
        const bool offCpu = t.cpuSeconds < seconds / 2;
        l.preempted += offCpu && t.preemptions > 0;
        l.blocked += offCpu && t.waits > 0;
        l.faulted += t.pageFaults > 0;
        l.grew += t.journalGrew;
        l.restarted += t.journalRestarted;
        l.cpuSeconds += t.cpuSeconds;
        if (std::getenv("MD_BENCH_TRACE_WRITES"))
            std::fprintf(stderr, "%s write %d: %.3f ms wall, %.3f ms cpu, %ld waits, %ld preemptions, %ld faults%s%s\n",
                         side ? "raw" : "store", calls_[side], seconds * 1e3, t.cpuSeconds * 1e3, t.waits,
                         t.preemptions, t.pageFaults, t.journalGrew ? ", journal grew" : "",
                         t.journalRestarted ? ", journal restarted" : "");
    }

    TraceProbe probes_[2];
    int calls_[2] = {0, 0};
    int grew_[2] = {0, 0};
    int restarted_[2] = {0, 0};
    double longest_[2] = {0, 0};
    double total_[2] = {0, 0};
    Long long_[2];
};

void SettingsWrites(benchmark::State& state) {
    ScratchFolder folder("settings");
    Log log;
    auto settings = Settings::open(folder.path(), log);
    RawTable raw(folder.path() / "raw.db",
                 "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)",
                 "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    LongestWrite timing(folder.path() / "settings.db-wal", folder.path() / "raw.db-wal");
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
    LongestWrite timing(folder.path() / "analytics.db-wal", folder.path() / "raw.db-wal");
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
