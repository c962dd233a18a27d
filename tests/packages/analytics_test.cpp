// The analytics client: events kept in order in analytics.db, the dependency check on a worker
// thread, and calls from that thread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sqlite3.h>

#include "packages/analytics/analytics_client.h"

using namespace pkg;

namespace {

namespace fs = std::filesystem;

// Each test works on a real SQLite file in a temporary folder of its own, with the clock set by
// hand through `now`. Clients made by `client()` share that folder, the log and the clock, so a
// second one sees what an earlier one stored. Some tests also open the file through plain SQLite,
// to read the rows or to hold a lock against the client.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's store.
        dir = fs::temp_directory_path() / ("md-analytics-" + std::to_string(::getpid()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused: a folder left by an aborted run would add old events and shift
        // the expected sequence numbers.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // An empty folder is replaced by the fixture's, so a test sets only the options it cares
    // about. The clock captures `this` and reads `now` at each call, so a client must not outlive
    // the fixture.
    std::unique_ptr<AnalyticsClient> client(AnalyticsClient::Options o = {}) {
        if (o.folder.empty()) o.folder = dir;
        return std::make_unique<AnalyticsClient>(o, log, [this] { return now; });
    }
    fs::path dir;
    md::Log log;
    double now = 0;
};

}  // namespace

TEST_F(AnalyticsTest, EventsAreStoredInOrderWithTheirClockAndReadBackAfterARestart) {
    {
        // The inner scope destroys this client, so the checks below read what reached the file,
        // not what it held in memory.
        auto c = client();
        now = 1.5;
        c->logEvent("LevelProgression", "Started", "Level1");
        now = 2.25;
        c->logEvent("PemrickCheckingFirebase");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "analytics.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT seq, time, name, param, value FROM events ORDER BY seq", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    EXPECT_DOUBLE_EQ(sqlite3_column_double(s, 1), 1.5);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), "LevelProgression");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 4)), "Level1");
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(s, 3), SQLITE_NULL);  // a bare event has no parameter
    // No third row: the two calls stored exactly two events.
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    // The statement goes first, since `sqlite3_close` refuses to close a connection that still has
    // one open.
    sqlite3_finalize(s);
    sqlite3_close(db);
    auto again = client();
    again->logEvent("Next", "p", "v");
    auto events = again->events();
    ASSERT_EQ(events.size(), 3u);
    // Numbering goes on from the stored events: 1 and 2 are in the file, so the new one gets 3.
    EXPECT_EQ(events[2].seq, 3);
}

TEST_F(AnalyticsTest, TheCheckRunsItsContinuationOnAWorkerThread) {
    auto c = client();
    std::thread::id ran;
    // Starts at a status the check should not give, so a continuation that never ran fails below.
    // The thread id alone would not show it, as an empty id also differs from this thread's.
    DependencyStatus seen = DependencyStatus::UnavailableOther;
    c->checkAndFixDependenciesAsync([&](DependencyStatus s) {
        ran = std::this_thread::get_id();
        seen = s;
        // Calling back into the client would hang here if it ran the continuation while holding a
        // non-recursive lock.
        c->setLogLevel(AnalyticsLogLevel::Debug);
        c->logEvent("FromTheWorker");
    });
    // `ran` and `seen` are plain locals written by the worker, so they may be read only after this
    // wait.
    c->waitForWorkers();
    EXPECT_NE(ran, std::this_thread::get_id());
    EXPECT_EQ(seen, DependencyStatus::Available);
    EXPECT_EQ(c->logLevel(), AnalyticsLogLevel::Debug);
    EXPECT_EQ(c->events().size(), 1u);
}

TEST_F(AnalyticsTest, EventsFromManyThreadsAreAllKeptWithDistinctSequenceNumbers) {
    auto c = client();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) c->logEvent("E", "i", std::to_string(i));
        });
    for (auto& t : threads) t.join();
    auto events = c->events();
    ASSERT_EQ(events.size(), 100u);
    // Four threads of 25 events give 1 to 100 without gap or repeat; which thread got which number
    // is left open.
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].seq, static_cast<long long>(i + 1));
}

TEST_F(AnalyticsTest, ADamagedStoreIsKeptAsideAndAnUnwritableOneReportsItsKind) {
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // client opens the file.
    std::ofstream(dir / "analytics.db") << "not a database at all, just some bytes";
    md::MemorySink sink;
    // Added before the client is made, so that an error logged while opening the store is caught
    // too.
    log.addSink(sink);
    auto c = client();
    c->logEvent("Still", "works", "yes");
    EXPECT_TRUE(fs::exists(dir / "analytics.db.damaged"));
    EXPECT_EQ(c->events().size(), 1u);
    EXPECT_EQ(sink.messages(md::LogLevel::Error).size(), 1u);

    AnalyticsClient::Options forced;
    forced.forcedStatus = DependencyStatus::UnavailableMissing;
    forced.waitForCheck = true;
    auto f = client(forced);
    DependencyStatus seen = DependencyStatus::Available;
    f->checkAndFixDependenciesAsync([&](DependencyStatus s) { seen = s; });  // waits: deterministic mode
    EXPECT_EQ(seen, DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(dependencyStatusName(seen), "UnavailableMissing");
}

TEST_F(AnalyticsTest, AWriteWaitsOutABriefLockAndAfterAFailedOneLaterEventsStayBehindItInOrder) {
    md::MemorySink sink;
    log.addSink(sink);
    auto c = client();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "analytics.db").c_str(), &other), SQLITE_OK);
    // Another connection holds the write lock for a moment (as the checkpoint worker or a second
    // copy of the game may): the event waits for it and lands in the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    c->logEvent("Waited");
    // Joined before `other` is used again, so the two threads never work on that connection at
    // once.
    release.join();
    EXPECT_EQ(sink.messages(md::LogLevel::Error), std::vector<std::string>{});
    // Held for good, the write gives up; the next event, with the lock gone, must not overtake it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // This same thread holds the lock, so nothing can release it during the call, which returns
    // only once the client stops waiting.
    c->logEvent("Missed");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    c->logEvent("After");
    std::vector<std::string> names;
    // Name and number in one string check order and numbering together: the failed event keeps
    // number 2, ahead of the later one.
    for (const auto& e : c->events()) names.push_back(e.name + "#" + std::to_string(e.seq));
    EXPECT_EQ(names, (std::vector<std::string>{"Waited#1", "Missed#2", "After#3"}));
    EXPECT_EQ(sink.messages(md::LogLevel::Error).size(), 1u) << "one report for the failed write";
}
