// Faults both stores (settings.db, analytics.db) meet alike: damage only a full integrity check
// finds, a disk already full when the game starts, and journals that must stay bounded while
// their checkpoints run off the writing thread.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sqlite3.h>

#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "packages/analytics/analytics_client.h"
#include "tests/support/folder_test.h"

namespace fs = std::filesystem;
using md::LogLevel;

namespace {

void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

class StoreFaultsTest : public md::test::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        log.addSink(sink);
    }
    std::vector<std::string> errors() const { return sink.messages(LogLevel::Error); }
    std::unique_ptr<pkg::AnalyticsClient> analytics() {
        pkg::AnalyticsClient::Options o;
        o.folder = dir;
        return std::make_unique<pkg::AnalyticsClient>(o, log, [] { return 0.0; });
    }

    md::Log log;
    md::MemorySink sink;
};

}  // namespace

// Pages after the first scribbled over: the file opens and its first page reads fine, so only a
// check of every page notices. It is kept aside and replaced, so new events are kept again.
TEST_F(StoreFaultsTest, AnalyticsDamagedBeyondItsFirstPageIsKeptAsideAndReplaced) {
    runSql(dir / "analytics.db",
           "CREATE TABLE events(seq INTEGER PRIMARY KEY, time REAL, name TEXT NOT NULL, param TEXT, value TEXT);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
           "INSERT INTO events(time, name, param, value) SELECT i, 'Event' || i, 'p', 'v' FROM n;");
    std::string bytes = readBytes(dir / "analytics.db");
    ASSERT_GT(bytes.size(), 6 * 4096u);
    for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(i * 13);
    writeBytes(dir / "analytics.db", bytes);

    auto c = analytics();
    c->logEvent("After", "damage", "kept");
    ASSERT_EQ(errors().size(), 1u) << errors().size();
    EXPECT_NE(errors()[0].find("is damaged"), std::string::npos) << errors()[0];
    EXPECT_EQ(readBytes(dir / "analytics.db.damaged"), bytes);
    c.reset();
    EXPECT_EQ(analytics()->events().size(), 1u) << "the event reached the fresh file";
    EXPECT_EQ(errors().size(), 1u);
}

// A key index that no longer matches its table passes quick_check; one run then wrote a second
// row under the same key. The full check finds it.
TEST_F(StoreFaultsTest, SettingsWithADamagedKeyIndexAreKeptAsideAndReplaced) {
    runSql(dir / "settings.db",
           "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
           "INSERT INTO settings SELECT 'key' || i, 'int', i FROM n;");
    // In the index, the entry "key42" ends with its row id 42 (one byte): point it at row 99.
    std::string bytes = readBytes(dir / "settings.db");
    size_t at = bytes.find(std::string("key42") + '\x2a');
    ASSERT_NE(at, std::string::npos);
    bytes[at + 5] = '\x63';
    writeBytes(dir / "settings.db", bytes);

    auto s = md::Settings::open(dir, log);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("integrity check"), std::string::npos) << errors()[0];
    EXPECT_TRUE(fs::exists(dir / "settings.db.damaged"));
    s->setInt("key42", 1);
    EXPECT_EQ(md::Settings::open(dir, log)->getInt("key42"), 1);
}

// A small file system of its own (a tmpfs with a size limit), filled to the last byte. Mounting
// needs root; elsewhere the test says so and skips (the write failures themselves are covered
// without root by SettingsTest.FailingWritesAreReportedOnceAndTheValueIsKept).
class SmallDiskTest : public StoreFaultsTest {
protected:
    void SetUp() override {
        StoreFaultsTest::SetUp();
        small = dir / "small";
        fs::create_directories(small);
        if (geteuid() != 0 || mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "no small file system can be mounted here (needs root)";
        mounted = true;
    }
    void TearDown() override {
        if (mounted) umount2(small.c_str(), MNT_DETACH);
        StoreFaultsTest::TearDown();
    }
    void fill() {
        std::ofstream filler(small / "filler", std::ios::binary | std::ios::app);
        std::string block(512, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
    }
    std::unique_ptr<pkg::AnalyticsClient> analyticsThere() {
        pkg::AnalyticsClient::Options o;
        o.folder = small;
        return std::make_unique<pkg::AnalyticsClient>(o, log, [] { return 0.0; });
    }

    fs::path small;
    bool mounted = false;
};

TEST_F(SmallDiskTest, ADiskFullAtStartIsSaidToBeFullAndTheGameGoesOn) {
    fill();
    auto s = md::Settings::open(small, log);
    auto c = analyticsThere();
    s->setInt("lives", 3);
    c->logEvent("Still", "playing", "yes");
    EXPECT_EQ(s->getInt("lives"), 3);
    EXPECT_EQ(c->events().size(), 1u);
    ASSERT_GE(errors().size(), 1u);
    for (const std::string& e : errors()) EXPECT_NE(e.find("the disk is full"), std::string::npos) << e;
}

TEST_F(SmallDiskTest, ADiskFillingUpWhileThePlayerPlaysKeepsTheOldValuesAndReportsOnce) {
    {
        auto s = md::Settings::open(small, log);
        s->setInt("lives", 1);
        s->setString("name", "Ana");
        fill();
        for (int i = 2; i < 50; ++i) s->setString("name", std::string(static_cast<size_t>(i) * 100, 'n'));
        s->setInt("lives", 2);
        EXPECT_EQ(s->getInt("lives"), 2) << "the game goes on with the value in memory";
        ASSERT_EQ(errors().size(), 1u) << "one report for the whole full disk";
        EXPECT_NE(errors()[0].find("the disk is full"), std::string::npos) << errors()[0];
    }
    fs::remove(small / "filler");
    auto again = md::Settings::open(small, log);
    int lives = again->getInt("lives");
    // The old value, or the new one when its page still fitted: never a mix, never lost.
    EXPECT_TRUE(lives == 1 || lives == 2) << lives;
}

// Thousands of writes with the checkpoints on the worker: every value and event is there, in
// order, and the journal is copied back as it goes instead of growing without end. The writes
// come in bursts with pauses, as a game writes them (a tight loop of writes outruns any passive
// checkpoint, and the journal then starts over only once it has caught up).
TEST_F(StoreFaultsTest, CheckpointsOffTheWritingThreadKeepEveryWriteAndABoundedJournal) {
    constexpr int kWrites = 4000;  // each commit adds at least one 4 KiB page to the journal
    {
        auto s = md::Settings::open(dir, log);
        auto c = analytics();
        for (int i = 0; i < kWrites; ++i) {
            s->setInt("key" + std::to_string(i % 50), i);
            c->logEvent("E", "i", std::to_string(i));
            if (i % 250 == 249) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        EXPECT_LT(fs::file_size(dir / "settings.db-wal"), uintmax_t{kWrites} * 4096 / 2);
        EXPECT_LT(fs::file_size(dir / "analytics.db-wal"), uintmax_t{kWrites} * 4096 / 2);
    }
    EXPECT_FALSE(fs::exists(dir / "settings.db-wal")) << "the last connection folds the journal in";
    auto s = md::Settings::open(dir, log);
    for (int k = 0; k < 50; ++k) EXPECT_EQ(s->getInt("key" + std::to_string(k)), kWrites - 50 + k);
    auto events = analytics()->events();
    ASSERT_EQ(events.size(), static_cast<size_t>(kWrites));
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(events[static_cast<size_t>(i)].seq, i + 1);
        EXPECT_EQ(events[static_cast<size_t>(i)].value, std::to_string(i));
    }
    EXPECT_EQ(errors(), std::vector<std::string>{});
}
