// Kill test: a child process writes settings and analytics events as fast as it can and is killed
// (SIGKILL) at a random moment, again and again on the same data folder. After every kill both
// databases pass integrity_check, the setting is the last value written or the one before, every
// committed event is there once, in order, with no gap in its sequence numbers. `make test` kills
// a few times; `make soak` a thousand (MD_KILL_RUNS).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "packages/analytics/analytics_client.h"
#include "tests/support/database_rows.h"
#include "tests/support/folder_test.h"

namespace fs = std::filesystem;

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// One query's rows. The file is opened for writing, as the next launch opens it: a read-only
// connection cannot take over the journal a killed writer leaves behind (nor make its
// shared-memory index), and would call a sound file unreadable.
std::vector<std::vector<std::string>> query(const fs::path& file, const std::string& sql) {
    return md::test::databaseRows(file, sql, md::test::OpenFor::Writing);
}

// What a killed writer left next to a database: its journal and shared-memory index, with sizes.
std::string filesBeside(const fs::path& file) {
    std::string listed;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path p = file.string() + suffix;
        std::error_code ec;
        if (fs::exists(p, ec)) listed += p.filename().string() + " " + std::to_string(fs::file_size(p, ec)) + " B; ";
    }
    return listed;
}

long long lastEvent(const fs::path& folder) {
    if (!fs::exists(folder / "analytics.db")) return 0;
    auto rows = query(folder / "analytics.db", "SELECT value FROM events ORDER BY seq DESC LIMIT 1");
    return rows.empty() ? 0 : std::stoll(rows[0][0]);
}

// The child: counts on from the last stored event; event n is logged after setting n, so after a
// kill the setting is the last event's number or one more, and event n has sequence number n.
[[noreturn]] void writeUntilKilled(const fs::path& folder) {
    md::Log log;
    auto settings = md::Settings::open(folder, log);
    pkg::AnalyticsClient::Options o;
    o.folder = folder;
    pkg::AnalyticsClient analytics(o, log, [] { return 0.0; });
    for (long long n = lastEvent(folder) + 1;; ++n) {
        settings->setInt("n", static_cast<int>(n));
        analytics.logEvent("Count", "n", std::to_string(n));
    }
}

class KillSoak : public md::test::FolderTest {};

}  // namespace

TEST_F(KillSoak, KilledWritersLeaveSoundStoresWithNothingLostOrMixed) {
    const int runs = envInt("MD_KILL_RUNS", 5);
    std::mt19937 random(static_cast<unsigned>(envInt("MD_KILL_SEED", 7)));
    auto start = std::chrono::steady_clock::now();
    int failures = 0;
    long long checked = 0;  // events checked so far
    for (int run = 0; run < runs; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeUntilKilled(dir);
        // Killed at once, or while opening, or in full flow.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        SCOPED_TRACE("after kill " + std::to_string(run + 1));
        for (const char* db : {"settings.db", "analytics.db"})
            if (fs::exists(dir / db)) {
                auto verdict = query(dir / db, "PRAGMA integrity_check");
                EXPECT_EQ(verdict.empty() ? "unreadable" : verdict[0][0], "ok")
                    << db << ", beside it: " << filesBeside(dir / db);
            }
        // Both stores open as they are: no damage found, nothing set aside.
        md::Log log;
        md::MemorySink sink;
        log.addSink(sink);
        int n = md::Settings::open(dir, log)->getInt("n", 0);
        pkg::AnalyticsClient::Options o;
        o.folder = dir;
        {
            pkg::AnalyticsClient opened(o, log, [] { return 0.0; });
        }
        EXPECT_EQ(sink.messages(md::LogLevel::Error), std::vector<std::string>{});
        // The events added since the last kill: each once, in order, with no gap.
        if (fs::exists(dir / "analytics.db")) {
            auto total = query(dir / "analytics.db", "SELECT count(*), coalesce(max(seq), 0) FROM events");
            ASSERT_EQ(total.size(), 1u);
            EXPECT_EQ(total[0][0], total[0][1]) << "a gap in seq";
            auto added = query(dir / "analytics.db", "SELECT seq, value FROM events WHERE seq > " +
                                                         std::to_string(checked) + " ORDER BY seq");
            for (auto& row : added) {
                EXPECT_EQ(row[0], row[1]) << "an event lost, repeated or out of order";
                if (HasFailure()) break;
            }
            checked = std::stoll(total[0][1]);
        }
        EXPECT_TRUE(n == checked || n == checked + 1) << "setting " << n << ", last event " << checked;
        if (HasFailure()) {
            ++failures;
            break;
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "kill test: " << runs << " kills, " << checked << " events, " << failures << " failures, " << wall
              << " s\n";
}
