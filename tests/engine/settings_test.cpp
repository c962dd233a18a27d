#include "engine/settings/settings.h"

#include "engine/log/log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using md::Settings;

// A folder of its own for each test, named after the test and the process so that tests running
// side by side never meet; removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        path_ = fs::temp_directory_path() / ("md-settings-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code error;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a database file with SQLite directly, as another tool would.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << text;
}

std::vector<std::string> queryRows(const fs::path& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int count, char** values, char**) {
            std::string row;
            for (int i = 0; i < count; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    return rows;
}

// Runs `body` in a forked child and returns what it found wrong ("" when nothing). The child
// leaves with _exit, closing nothing, as a game that crashes or is killed would.
std::string inChildProcess(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string found = body();
        ssize_t ignored = write(pipeEnds[1], found.data(), found.size());
        (void)ignored;
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string found;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) found.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) found += " [child ended abnormally]";
    return found;
}

// Checks made inside a child process, collected as text for the parent to report.
class ChildChecks {
public:
    template <typename A, typename B>
    void equal(const A& actual, const B& expected, const std::string& what) {
        if (actual == expected) return;
        std::ostringstream out;
        out << what << ": got " << actual << ", wanted " << expected << "; ";
        found_ += out.str();
    }
    std::string result() const { return found_; }

private:
    std::string found_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { log.addSink(sink); }

    std::unique_ptr<Settings> open() { return Settings::open(folder.path(), log); }
    fs::path file(const std::string& name = "settings.db") const { return folder.path() / name; }
    std::vector<std::string> errors() const { return sink.messages(md::LogLevel::Error); }
    std::vector<std::string> warnings() const { return sink.messages(md::LogLevel::Warning); }

    TempFolder folder;
    md::MemorySink sink;
    md::Log log;
};

// Keys and values that could trip up quoting, text lengths or number ranges.
const std::string kAwkwardKey = "x'); DROP TABLE settings; --";
const std::string kTextWithZero = std::string("before\0after", 12);

void writeAwkwardValues(Settings& s) {
    s.setInt("lives", 3);
    s.setInt("min", std::numeric_limits<int>::min());
    s.setInt("max", std::numeric_limits<int>::max());
    s.setFloat("volume", 0.35f);
    s.setFloat("far", -1.5e30f);
    s.setFloat("infinite", std::numeric_limits<float>::infinity());
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setString("name", "Ünïcode ✓ driver");
    s.setString("empty", "");
    s.setString("zero", kTextWithZero);
    s.setString(kAwkwardKey, "still here");
    s.setString("", "empty key");
    s.setString("changed", "was a string");
    s.setInt("changed", 12);
    s.setInt("gone", 1);
    s.deleteKey("gone");
}

TEST(SettingsInMemory, ReadsBackEachKindAndGivesTheDefaultForAnyOtherKind) {
    auto s = Settings::inMemory();
    writeAwkwardValues(*s);

    EXPECT_EQ(s->getInt("lives"), 3);
    EXPECT_EQ(s->getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s->getFloat("volume"), 0.35f);
    EXPECT_EQ(s->getString("zero"), kTextWithZero);
    EXPECT_EQ(s->getString(kAwkwardKey), "still here");
    EXPECT_EQ(s->getString(""), "empty key");
    EXPECT_EQ(s->getInt("changed", -1), 12);

    // A key of another kind, and a missing key, read as the fallback; hasKey sees every kind.
    EXPECT_EQ(s->getFloat("lives", 9.5f), 9.5f);
    EXPECT_EQ(s->getString("lives", "none"), "none");
    EXPECT_EQ(s->getInt("volume", 7), 7);
    EXPECT_EQ(s->getInt("name", 7), 7);
    EXPECT_EQ(s->getString("changed", "fallback"), "fallback");
    EXPECT_EQ(s->getInt("missing", 5), 5);
    EXPECT_EQ(s->getString("missing"), "");
    EXPECT_TRUE(s->hasKey("volume"));
    EXPECT_TRUE(s->hasKey("name"));
    EXPECT_FALSE(s->hasKey("gone"));
    EXPECT_FALSE(s->hasKey("missing"));

    s->deleteAll();
    EXPECT_FALSE(s->hasKey("lives"));
    EXPECT_EQ(s->getInt("lives", 1), 1);
}

// A game that wrote its settings and then died keeps them; a second copy of the game sees them,
// and the first sees the second's while both have the file open.
TEST_F(SettingsTest, ValuesWrittenByOneProcessAreReadByAnother) {
    std::string found = inChildProcess([&] {
        auto s = open();
        writeAwkwardValues(*s);
        return joined(errors());
    });
    ASSERT_EQ(found, "");

    auto s = open();
    EXPECT_EQ(s->getInt("lives"), 3);
    EXPECT_EQ(s->getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s->getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s->getFloat("volume"), 0.35f);
    EXPECT_EQ(s->getFloat("far"), -1.5e30f);
    EXPECT_EQ(s->getFloat("infinite"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s->getFloat("nan", 1)));
    EXPECT_EQ(s->getString("name"), "Ünïcode ✓ driver");
    EXPECT_TRUE(s->hasKey("empty"));
    EXPECT_EQ(s->getString("empty", "fallback"), "");
    EXPECT_EQ(s->getString("zero"), kTextWithZero);
    EXPECT_EQ(s->getString(kAwkwardKey), "still here");
    EXPECT_EQ(s->getString(""), "empty key");
    EXPECT_EQ(s->getInt("changed", -1), 12);
    EXPECT_EQ(s->getString("changed", "fallback"), "fallback");
    EXPECT_EQ(s->getInt("volume", 7), 7);
    EXPECT_FALSE(s->hasKey("gone"));

    s->setInt("lives", 2);
    s->setString("written by", "parent");
    // Closed before the fork, the writes being durable already: a store's checkpoint worker may
    // hold a lock at the moment of the fork, which the child would then wait on for ever.
    s.reset();
    found = inChildProcess([&] {
        ChildChecks check;
        auto other = open();
        check.equal(other->getInt("lives"), 2, "lives");
        check.equal(other->getString("written by"), "parent", "written by");
        check.equal(other->getFloat("volume"), 0.35f, "volume");
        return check.result() + joined(errors());
    });
    EXPECT_EQ(found, "");
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(SettingsTest, DeletesReachTheFile) {
    auto s = open();
    s->setInt("a", 1);
    s->setFloat("b", 2);
    s->setString("c", "3");
    s->deleteKey("a");
    s->deleteKey("never there");

    auto again = open();
    EXPECT_FALSE(again->hasKey("a"));
    EXPECT_EQ(again->getFloat("b"), 2.0f);
    EXPECT_EQ(again->getString("c"), "3");

    s->deleteAll();
    auto afterAll = open();
    EXPECT_FALSE(afterAll->hasKey("b"));
    EXPECT_FALSE(afterAll->hasKey("c"));
    s->setInt("a", 4);
    EXPECT_EQ(open()->getInt("a"), 4);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Other tools read settings.db, so its table is part of the game's data format.
TEST_F(SettingsTest, FileHoldsOneTypedRowPerKeyInWalMode) {
    fs::path nested = folder.path() / "not" / "yet" / "made";
    auto s = Settings::open(nested, log);
    s->setInt("lives", 3);
    s->setFloat("volume", 0.5f);
    s->setString("name", "Ana");
    s->setString("lives", "three");

    fs::path db = nested / "settings.db";
    EXPECT_EQ(queryRows(db, "SELECT key, kind, typeof(value), value FROM settings ORDER BY key"),
              (std::vector<std::string>{"lives|string|text|three", "name|string|text|Ana", "volume|float|real|0.5"}));
    EXPECT_EQ(queryRows(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('settings')"),
              (std::vector<std::string>{"key|TEXT|0|1", "kind|TEXT|1|0", "value||0|0"}));
    EXPECT_EQ(queryRows(db, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

// Rows put there by hand or by another version may not fit their kind; each such row is warned
// about and reads as the default, and the rest of the file is still used.
TEST_F(SettingsTest, RowsThatDoNotFitTheirKindReadAsDefaults) {
    runSql(file(), R"(
        CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);
        INSERT INTO settings VALUES ('text as int', 'int', 'seven'), ('unknown kind', 'bool', 1),
            ('too big', 'int', 9999999999), ('blob', 'string', x'00ff'),
            ('whole float', 'float', 3), ('fine', 'string', 'ok');)");

    auto s = open();
    EXPECT_EQ(s->getInt("text as int", -1), -1);
    EXPECT_EQ(s->getInt("unknown kind", -1), -1);
    EXPECT_EQ(s->getInt("too big", -1), -1);
    EXPECT_EQ(s->getString("blob", "d"), "d");
    EXPECT_EQ(s->getFloat("whole float"), 3.0f);
    EXPECT_EQ(s->getString("fine"), "ok");
    EXPECT_EQ(warnings().size(), 4u) << joined(warnings());
    EXPECT_EQ(errors(), std::vector<std::string>{});
    s->setInt("text as int", 8);
    EXPECT_EQ(open()->getInt("text as int"), 8);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& db)> make;
    const char* reported;  // part of the message that says what is wrong
};

std::string describe(const ::testing::TestParamInfo<Damage>& info) { return info.param.name; }
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const Damage kDamages[] = {
    {"GarbageText",
     [](const fs::path& db) {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "this is not a database, just words somebody saved here\n";
         writeBytes(db, text);
     },
     "not a database"},
    {"FewBytes", [](const fs::path& db) { writeBytes(db, std::string("\x01\x02\x03", 3)); }, "not a database"},
    {"OtherTableOnly", [](const fs::path& db) { runSql(db, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "no table settings("},
    {"SettingsTableWithOtherColumns",
     [](const fs::path& db) { runSql(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value)"); },
     "settings table is not settings("},
    {"SettingsTableWithLooseKind",
     [](const fs::path& db) { runSql(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT, value)"); },
     "settings table is not settings("},
    {"BrokenPage",
     [](const fs::path& db) {
         runSql(db,
                "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO settings SELECT 'key' || i, 'int', i FROM n;");
         // Scribble over the table's pages after the first (schema) page.
         std::string bytes = readBytes(db);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
         writeBytes(db, bytes);
     },
     "integrity check"},
};

class DamagedSettingsTest : public SettingsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettingsTest, IsReportedOnceKeptAsideAndReplacedByAFreshFile) {
    GetParam().make(file());
    if (HasFatalFailure()) return;
    const std::string damagedBytes = readBytes(file());

    auto s = open();
    ASSERT_EQ(errors().size(), 1u) << joined(sink.messages());
    EXPECT_NE(errors()[0].find(file().string()), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find(GetParam().reported), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("damaged"), std::string::npos) << errors()[0];
    EXPECT_EQ(errors()[0].find('\n'), std::string::npos) << "one log entry is one line";
    EXPECT_EQ(readBytes(file("settings.db.damaged")), damagedBytes);

    EXPECT_FALSE(s->hasKey("key1"));
    EXPECT_EQ(s->getInt("key1", -1), -1);
    s->setInt("lives", 3);
    s->setString("name", "Ana");

    auto again = open();
    EXPECT_EQ(again->getInt("lives"), 3);
    EXPECT_EQ(again->getString("name"), "Ana");
    EXPECT_EQ(errors().size(), 1u) << joined(errors());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSettingsTest, ::testing::ValuesIn(kDamages), describe);

TEST_F(SettingsTest, EachDamagedCopyKeepsItsJournalAndNeverReplacesAnEarlierOne) {
    writeBytes(file(), "first damage, not a database at all; first damage, not a database at all");
    writeBytes(file("settings.db-wal"), "its journal");
    open();
    EXPECT_EQ(readBytes(file("settings.db.damaged")).substr(0, 12), "first damage");
    EXPECT_EQ(readBytes(file("settings.db.damaged-wal")), "its journal");

    // A kept journal alone takes the name too, so its database and journal never get split up.
    writeBytes(file("settings.db.damaged-2-wal"), "a stray journal");
    writeBytes(file(), "second damage, not a database at all; second damage, not a database at all");
    open();
    EXPECT_EQ(readBytes(file("settings.db.damaged")).substr(0, 12), "first damage");
    EXPECT_FALSE(fs::exists(file("settings.db.damaged-2")));
    EXPECT_EQ(readBytes(file("settings.db.damaged-3")).substr(0, 13), "second damage");
    EXPECT_EQ(errors().size(), 2u);

    auto s = open();
    s->setInt("works", 1);
    EXPECT_EQ(open()->getInt("works"), 1);
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(SettingsTest, FolderThatCannotBeMadeFallsBackToMemory) {
    writeBytes(file("a file"), "");
    fs::path impossible = file("a file") / "data";

    auto s = Settings::open(impossible, log);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(impossible.string()), std::string::npos) << errors()[0];
    s->setInt("lives", 3);
    s->setString("name", "Ana");
    EXPECT_EQ(s->getInt("lives"), 3);
    EXPECT_EQ(s->getString("name"), "Ana");
    EXPECT_EQ(errors().size(), 1u);
}

struct ReadOnlyFolder {
    const char* name;
    std::function<void(const fs::path& db)> prepare;
    int storedLives;  // what the stored settings say, -1 for nothing
};

void PrintTo(const ReadOnlyFolder& folder, std::ostream* out) { *out << folder.name; }

class ReadOnlyFolderTest : public SettingsTest, public ::testing::WithParamInterface<ReadOnlyFolder> {};

// The folder and what is in it cannot be written, as for a player without rights to the data
// folder. The check runs in a child without privileges, so it holds when the tests run as root.
// What is stored is read (the player's progress shows), changes live in memory, and one warning
// says so.
TEST_P(ReadOnlyFolderTest, IsReadWithOneWarningAndTouchesNothing) {
    GetParam().prepare(file());
    if (HasFatalFailure()) return;
    const auto before = readBytes(file());
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    std::string found = inChildProcess([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return std::string("cannot drop root");
        ChildChecks check;
        auto s = open();
        check.equal(s->getInt("lives", -1), GetParam().storedLives, "stored lives");
        s->setInt("lives", 3);
        s->setString("lives", "three");
        check.equal(s->getString("lives"), "three", "lives");
        check.equal(errors().size(), 0u, "errors");
        check.equal(warnings().size(), 1u, "warnings");
        return check.result().empty() ? "" : check.result() + joined(sink.messages());
    });
    EXPECT_EQ(found, "");
    EXPECT_EQ(readBytes(file()), before);
    EXPECT_FALSE(fs::exists(file("settings.db.damaged")));
}

const ReadOnlyFolder kReadOnlyFolders[] = {
    {"Empty", [](const fs::path&) {}, -1},
    {"WithDamagedFile", [](const fs::path& db) { writeBytes(db, "not a database, and it cannot be moved aside"); }, -1},
    {"WithGoodFile",
     [](const fs::path& db) {
         runSql(db,
                "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                "INSERT INTO settings VALUES ('lives', 'int', 5)");
     },
     5},
    // As the game leaves it: in WAL mode, which needs journal files beside it to be read normally.
    {"WithGoodWalFile",
     [](const fs::path& db) {
         runSql(db,
                "PRAGMA journal_mode=WAL;"
                "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                "INSERT INTO settings VALUES ('lives', 'int', 7)");
     },
     7},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyFolderTest, ::testing::ValuesIn(kReadOnlyFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails at run time (here: the process may not grow files any more, as on a full
// disk) is reported once per kind of failure, and the game goes on with the value in memory.
TEST_F(SettingsTest, FailingWritesAreReportedOnceAndTheValueIsKept) {
    std::string found = inChildProcess([&] {
        ChildChecks check;
        auto s = open();
        s->setInt("lives", 1);

        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
        s->setInt("lives", 2);
        s->setString("name", "Ana");
        s->deleteKey("lives");
        s->setInt("lives", 3);
        check.equal(s->getInt("lives"), 3, "lives in memory");
        check.equal(s->getString("name"), "Ana", "name in memory");
        check.equal(errors().size(), 1u, "errors while the disk is full");

        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
        s->setInt("after", 4);
        check.equal(errors().size(), 1u, "errors after the disk has room again");
        return check.result();
    });
    EXPECT_EQ(found, "");

    auto s = open();
    EXPECT_EQ(s->getInt("lives"), 1) << "the failed writes never reached the file";
    EXPECT_FALSE(s->hasKey("name"));
    EXPECT_EQ(s->getInt("after"), 4);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

class RemovedFileTest : public SettingsTest, public ::testing::WithParamInterface<bool> {};

// Someone deletes settings.db while the game runs: it is reported once, and a new file is made
// holding every current setting, so nothing the player set is lost.
TEST_P(RemovedFileTest, IsReportedOnceAndMadeAgainWithTheCurrentSettings) {
    const bool journalsToo = GetParam();
    auto s = open();
    s->setInt("lives", 1);
    s->setString("name", "Ana");

    fs::remove(file());
    if (journalsToo) {
        fs::remove(file("settings.db-wal"));
        fs::remove(file("settings.db-shm"));
    }
    s->setInt("score", 2);
    s->setInt("lives", 3);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(file().string()), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("removed"), std::string::npos) << errors()[0];

    auto again = open();
    EXPECT_EQ(again->getInt("lives"), 3);
    EXPECT_EQ(again->getString("name"), "Ana");
    EXPECT_EQ(again->getInt("score"), 2);
    EXPECT_EQ(errors().size(), 1u) << joined(errors());
}

INSTANTIATE_TEST_SUITE_P(Removal, RemovedFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithJournals" : "DatabaseOnly"; });

TEST_F(SettingsTest, ReplacedFileIsLeftAloneAndTheGameGoesOnInMemory) {
    auto s = open();
    s->setInt("lives", 1);
    fs::rename(file(), file("old.db"));
    runSql(file(),
           "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
           "INSERT INTO settings VALUES ('lives', 'int', 9)");

    s->setInt("lives", 2);
    s->setInt("score", 5);
    EXPECT_EQ(s->getInt("lives"), 2);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("replaced"), std::string::npos) << errors()[0];
    EXPECT_EQ(queryRows(file(), "SELECT key, value FROM settings"), std::vector<std::string>{"lives|9"});
}

}  // namespace
