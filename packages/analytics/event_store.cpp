/*
 * Keeps analytics events in one SQLite file and reads them back in the order of their row numbers.
 * Opening does the hard work: it checks the file, sets up write-ahead logging, creates the table
 * and prepares the insert, and it hands out a store only when all of that has succeeded. The other
 * methods therefore use the connection, the statement and the checkpointer without null checks.
 * Each append commits by itself and then tells the checkpointer.
 */
#include "packages/analytics/event_store.h"

#include <system_error>

#include "engine/log/log.h"
#include "engine/storage/database_files.h"
#include "engine/storage/sqlite_connection.h"
#include "engine/storage/wal_checkpointer.h"

namespace pkg {
namespace {

// The checkpoint worker (and another copy of the game) may hold a lock for a moment; waiting
// beats failing, which would put the event in memory, out of its place in the file's order.
constexpr int kBusyTimeoutMs = 1000;

bool hasEventsTable(md::SqliteConnection& db) {
    md::SqliteStatement s;
    if (db.prepare("SELECT name FROM pragma_table_info('events') ORDER BY cid", s) != SQLITE_OK) return false;
    std::vector<std::string> columns;
    while (s.step() == SQLITE_ROW) columns.push_back(s.columnText(0));
    return columns.empty() || columns == std::vector<std::string>{"seq", "time", "name", "param", "value"};
}

}  // namespace

// Defined here, where the SQLite types are complete; the header only declares them, and unique_ptr
// needs the full type to delete its object.
EventStore::EventStore() = default;
EventStore::~EventStore() = default;

std::unique_ptr<EventStore> EventStore::open(const std::filesystem::path& folder, md::Log& log,
                                             DependencyStatus& problem) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / "analytics.db";
    if (md::folderIsReadOnly(folder)) {
        log.warning("analytics: the data folder " + folder.string() +
                    " cannot be written; events are kept in memory until the game ends");
        problem = DependencyStatus::UnavailablePermission;
        return nullptr;
    }
    // The second pass runs only after a damaged file has been moved aside, and then opens a new
    // file under the same name. Damage found on that pass ends in failure instead of another move.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<EventStore> store(new EventStore);
        store->db_ = std::make_unique<md::SqliteConnection>(file);
        md::SqliteConnection& db = *store->db_;
        db.setBusyTimeout(kBusyTimeoutMs);
        // Until the file has passed its checks, closing leaves it and its journal as they are.
        db.setCheckpointOnClose(false);
        int rc = db.openResult();
        std::string damage;
        if (rc == SQLITE_OK) {
            if (auto verdict = md::integrityProblem(db, rc)) damage = "it fails its integrity check: " + *verdict;
        }
        // Each step runs only while rc is SQLITE_OK and no damage is noted, so the first failing
        // code survives to be classified below. Switching to WAL changes the file, hence the
        // integrity check comes before it.
        if (rc == SQLITE_OK && damage.empty()) rc = db.exec("PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK && damage.empty()) rc = db.exec("PRAGMA synchronous=NORMAL");
        if (rc == SQLITE_OK && damage.empty()) rc = db.disableAutoCheckpoint();
        // Only these two codes count as damage. A file that is merely locked gives SQLITE_BUSY,
        // leaves the text empty, and so stays in place and is reported as UnavailableOther.
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) damage = db.errorMessage();
        if (rc == SQLITE_OK && damage.empty() && !hasEventsTable(db))
            damage = "its events table is not events(seq, time, name, param, value)";
        if (rc == SQLITE_OK && damage.empty())
            rc = db.exec(
                "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY, time REAL, name TEXT NOT NULL, "
                "param TEXT, value TEXT)");
        if (rc == SQLITE_OK && damage.empty()) {
            store->insert_ = std::make_unique<md::SqliteStatement>();
            rc = db.prepare("INSERT INTO events(time, name, param, value) VALUES(?1, ?2, ?3, ?4)", *store->insert_);
            if (rc == SQLITE_OK) {
                db.setCheckpointOnClose(true);
                store->checkpointer_ = std::make_unique<md::WalCheckpointer>(file);
                // With no worker running, SQLite has to checkpoint by itself again, or the log
                // would keep growing while the game runs.
                if (!store->checkpointer_->running()) db.restoreAutoCheckpoint();
                problem = DependencyStatus::Available;
                return store;
            }
        }
        if (!damage.empty() && attempt == 0) {
            // As the settings store does: the damaged file stays for inspection, a fresh one takes
            // the events from now on.
            store.reset();
            // The store is closed by now, so its connection no longer holds the file during the
            // move. It also leaves db dangling: nothing from here to the end of this branch may
            // use it.
            const std::filesystem::path aside = md::freeAsideName(file);
            const std::string damaged = "analytics: " + file.string() + " is damaged (" + damage + ")";
            if (std::string error = md::moveAside(file, aside); !error.empty()) {
                log.error(damaged + " and cannot be moved aside (" + error + "); events are kept in memory");
                problem = DependencyStatus::UnavailableInvalid;
                return nullptr;
            }
            log.error(damaged + "; kept it as " + aside.string() + " and started a fresh one");
            continue;
        }
        problem = rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY || rc == SQLITE_PERM
                      ? DependencyStatus::UnavailablePermission
                      : DependencyStatus::UnavailableOther;
        std::string why = db.diskFull(rc) ? "the disk is full" : damage.empty() ? db.errorMessage() : damage;
        log.error("analytics: cannot use " + file.string() + ": " + why + "; events are kept in memory");
        return nullptr;
    }
    problem = DependencyStatus::UnavailableInvalid;
    return nullptr;
}

// The row's number comes from SQLite, as the insert names no seq column; e.seq is not stored. On
// failure the text goes to error and the caller still has the event to keep elsewhere.
bool EventStore::append(const AnalyticsEvent& e, std::string& error) {
    insert_->bind(1, e.time);
    insert_->bind(2, e.name);
    // Absent parameters go in as NULL: a statement's unbound parameters are NULL after reset().
    if (e.param) insert_->bind(3, *e.param);
    if (e.value) insert_->bind(4, *e.value);
    int rc = insert_->run();
    if (rc == SQLITE_OK) checkpointer_->noteCommit();
    else error = db_->diskFull(rc) ? "the disk is full" : db_->errorMessage();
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
        // NULL becomes an absent optional, while an empty string stays a present, empty value.
        if (s.columnType(3) != SQLITE_NULL) e.param = s.columnText(3);
        if (s.columnType(4) != SQLITE_NULL) e.value = s.columnText(4);
        out.push_back(std::move(e));
    }
    return out;
}

bool EventStore::writable() const {
    // An empty write transaction proves the file takes writes without changing anything.
    if (db_->exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    // Ends the transaction at once, so the next append commits by itself again. IMMEDIATE matters
    // above: a plain BEGIN takes no write lock and would succeed on a file that cannot be written.
    return db_->exec("ROLLBACK") == SQLITE_OK;
}

}  // namespace pkg
