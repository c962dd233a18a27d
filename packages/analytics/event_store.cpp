#include "packages/analytics/event_store.h"

#include <system_error>

#include "engine/log/log.h"
#include "engine/storage/sqlite_connection.h"

namespace pkg {
namespace {

std::filesystem::path freeDamagedName(const std::filesystem::path& file) {
    std::filesystem::path candidate = file.string() + ".damaged";
    for (int n = 2; std::filesystem::exists(candidate); ++n)
        candidate = file.string() + ".damaged-" + std::to_string(n);
    return candidate;
}

bool hasEventsTable(md::SqliteConnection& db) {
    md::SqliteStatement s;
    if (db.prepare("SELECT name FROM pragma_table_info('events') ORDER BY cid", s) != SQLITE_OK) return false;
    std::vector<std::string> columns;
    while (s.step() == SQLITE_ROW) columns.push_back(s.columnText(0));
    return columns.empty() || columns == std::vector<std::string>{"seq", "time", "name", "param", "value"};
}

}  // namespace

EventStore::EventStore() = default;
EventStore::~EventStore() = default;

std::unique_ptr<EventStore> EventStore::open(const std::filesystem::path& folder, md::Log& log,
                                             DependencyStatus& problem) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / "analytics.db";
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<EventStore> store(new EventStore);
        store->db_ = std::make_unique<md::SqliteConnection>(file);
        md::SqliteConnection& db = *store->db_;
        int rc = db.openResult();
        if (rc == SQLITE_OK) rc = db.exec("PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK) rc = db.exec("PRAGMA synchronous=NORMAL");
        bool damaged = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || (rc == SQLITE_OK && !hasEventsTable(db));
        if (rc == SQLITE_OK && !damaged)
            rc = db.exec(
                "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY, time REAL, name TEXT NOT NULL, "
                "param TEXT, value TEXT)");
        if (rc == SQLITE_OK && !damaged) {
            store->insert_ = std::make_unique<md::SqliteStatement>();
            rc = db.prepare("INSERT INTO events(time, name, param, value) VALUES(?1, ?2, ?3, ?4)", *store->insert_);
            if (rc == SQLITE_OK) {
                problem = DependencyStatus::Available;
                return store;
            }
        }
        if (damaged && attempt == 0) {
            store.reset();
            std::filesystem::path aside = freeDamagedName(file);
            std::filesystem::rename(file, aside, ec);
            for (const char* extra : {"-wal", "-shm"})
                std::filesystem::rename(file.string() + extra, aside.string() + extra, ec);
            log.error("analytics: " + file.string() + " is damaged; kept as " + aside.string() + " and started afresh");
            continue;
        }
        problem = rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY || rc == SQLITE_PERM
                      ? DependencyStatus::UnavailablePermission
                      : DependencyStatus::UnavailableOther;
        log.error("analytics: cannot use " + file.string() + ": " + db.errorMessage() + "; events are kept in memory");
        return nullptr;
    }
    problem = DependencyStatus::UnavailableInvalid;
    return nullptr;
}

bool EventStore::append(const AnalyticsEvent& e, std::string& error) {
    insert_->bind(1, e.time);
    insert_->bind(2, e.name);
    // Absent parameters go in as NULL: a statement's unbound parameters are NULL after reset().
    if (e.param) insert_->bind(3, *e.param);
    if (e.value) insert_->bind(4, *e.value);
    int rc = insert_->run();
    if (rc != SQLITE_OK) error = db_->errorMessage();
    return rc == SQLITE_OK;
}

std::vector<AnalyticsEvent> EventStore::readAll() const {
    std::vector<AnalyticsEvent> out;
    md::SqliteStatement s;
    if (db_->prepare("SELECT seq, time, name, param, value FROM events ORDER BY seq", s) != SQLITE_OK) return out;
    while (s.step() == SQLITE_ROW) {
        AnalyticsEvent e;
        e.seq = s.columnInt(0);
        e.time = s.columnDouble(1);
        e.name = s.columnText(2);
        if (s.columnType(3) != SQLITE_NULL) e.param = s.columnText(3);
        if (s.columnType(4) != SQLITE_NULL) e.value = s.columnText(4);
        out.push_back(std::move(e));
    }
    return out;
}

bool EventStore::writable() const {
    // An empty write transaction proves the file takes writes without changing anything.
    if (db_->exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    return db_->exec("ROLLBACK") == SQLITE_OK;
}

}  // namespace pkg
