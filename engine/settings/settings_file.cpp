/*
 * Keeps settings as rows of key, kind and value in one SQLite table. Opening yields either a
 * checked object or the problem that stopped it; for writing, the steps run in a fixed order:
 * integrity, table, journal, statements, checkpointer. load then copies the rows into memory, and
 * later changes go through statements prepared once. The result of each write passes through
 * committed, which tells the checkpointer about successes and turns failures into an error for the
 * caller.
 */
#include "engine/settings/settings_file.h"

#include "engine/log/log.h"
#include "engine/storage/database_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace md {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";
// Quoted in problem messages only. The same schema is spelled out in kCreateTable and tested in
// isExpectedColumn, so a change to one has to be made in all three.
constexpr const char* kExpectedTable = "settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";

// Another copy of the game may hold the write lock for a moment; waiting beats failing.
constexpr int kBusyTimeoutMs = 1000;

// Extended SQLite codes carry the primary code in their low 8 bits, so the mask catches the
// variants too: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int result) {
    int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold,
        // hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

struct Column {
    std::string name;
    std::string type;
    bool notNull = false;
    bool primaryKey = false;
};

bool isExpectedColumn(const Column& c) {
    if (c.name == "key") return equalsIgnoringCase(c.type, "TEXT") && c.primaryKey;
    if (c.name == "kind") return equalsIgnoringCase(c.type, "TEXT") && c.notNull && !c.primaryKey;
    // With no declared type SQLite converts nothing on storing, so integers, floats and text keep
    // the storage class that readValue tests for. A declared type could change it.
    if (c.name == "value") return c.type.empty() && !c.primaryKey;
    return false;
}

bool hasExpectedColumns(const std::vector<Column>& columns) {
    // Three distinct names, each one expected, means exactly key, kind and value.
    return columns.size() == 3 && std::all_of(columns.begin(), columns.end(), isExpectedColumn) &&
           columns[0].name != columns[1].name && columns[1].name != columns[2].name &&
           columns[0].name != columns[2].name;
}

void bindValue(SqliteStatement& statement, int index, const SettingValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Both widenings are exact, so a finite number comes back from readValue unchanged.
            if constexpr (std::is_same_v<T, int>) statement.bind(index, static_cast<int64_t>(v));
            else if constexpr (std::is_same_v<T, float>) statement.bind(index, static_cast<double>(v));
            else statement.bind(index, std::string_view(v));
        },
        value);
}

// The value in `column` read as `kind`, or nothing when it does not fit.
std::optional<SettingValue> readValue(const SqliteStatement& row, int column, std::string_view kind) {
    int type = row.columnType(column);
    if (kind == "int" && type == SQLITE_INTEGER) {
        int64_t v = row.columnInt(column);
        // A row can hold 64 bits: 3000000000 is above the largest 32-bit int, 2147483647, and
        // gives nothing instead of a wrapped number.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return SettingValue(static_cast<int>(v));
    }
    if (kind == "float") {
        // Whole numbers are accepted as well, so a row of kind float holding the integer 2 reads
        // as 2.0f.
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            return SettingValue(static_cast<float>(row.columnDouble(column)));
        // SQLite stores a bound NaN as NULL, so that is how a saved NaN comes back.
        if (type == SQLITE_NULL) return SettingValue(std::numeric_limits<float>::quiet_NaN());
    }
    if (kind == "string" && type == SQLITE_TEXT) return SettingValue(row.columnText(column));
    return std::nullopt;
}

}  // namespace

SettingsFile::SettingsFile(const std::filesystem::path& file, SqliteConnection::Access access)
    : path_(file), connection_(file, access) {}

SettingsFile::Opened SettingsFile::open(const std::filesystem::path& file) {
    std::unique_ptr<SettingsFile> opened(new SettingsFile(file, SqliteConnection::Access::ReadWrite));
    // Returning the problem destroys the half-prepared object and with it the connection, so the
    // caller never holds a file that failed a step.
    if (auto problem = opened->prepareForUse()) return *problem;
    return opened;
}

SettingsFile::Opened SettingsFile::openReadOnly(const std::filesystem::path& file) {
    std::unique_ptr<SettingsFile> opened(new SettingsFile(file, SqliteConnection::Access::ReadOnly));
    if (auto problem = opened->prepareForReading()) return *problem;
    return opened;
}

// Stops after the checks: no journal switch, no write statements and no checkpointer. An object
// opened this way is ready for load, not for put or erase.
std::optional<SettingsFileProblem> SettingsFile::prepareForReading() {
    if (connection_.openResult() != SQLITE_OK) return problemFrom(connection_.openResult(), "opening it");
    if (auto problem = checkIntegrity()) return problem;
    bool empty = false;
    // The flag is dropped because a read-only connection cannot create the table; an empty
    // database therefore passes here.
    return checkTable(empty);
}

std::optional<SettingsFileProblem> SettingsFile::prepareForUse() {
    if (connection_.openResult() != SQLITE_OK) return problemFrom(connection_.openResult(), "opening it");
    connection_.setBusyTimeout(kBusyTimeoutMs);
    // Until the file has passed its checks, closing must leave it and its journal as they are,
    // so that a damaged one is kept aside exactly as it was found.
    connection_.setCheckpointOnClose(false);
    // Both checks come before setUpJournal because switching to WAL changes the database file
    // itself.
    if (auto problem = checkIntegrity()) return problem;
    bool needsTable = false;
    if (auto problem = checkTable(needsTable)) return problem;
    if (auto problem = setUpJournal()) return problem;
    if (needsTable) {
        if (int result = connection_.exec(kCreateTable)) return problemFrom(result, "creating its table");
    }
    // Has to follow the table's creation: SQLite compiles a statement against the existing schema
    // and refuses one that names a missing table.
    if (auto problem = prepareStatements()) return problem;
    connection_.setCheckpointOnClose(true);
    checkpointer_ = std::make_unique<WalCheckpointer>(path_);
    // setUpJournal turned SQLite's automatic checkpoints off. Without a running worker nothing
    // would move the journal into the database while the game runs, and it would keep growing, so
    // they are turned back on.
    if (!checkpointer_->running()) connection_.restoreAutoCheckpoint();
    return std::nullopt;
}

std::optional<SettingsFileProblem> SettingsFile::checkIntegrity() {
    int result = SQLITE_OK;
    std::optional<std::string> verdict = integrityProblem(connection_, result);
    // Two outcomes are kept apart: result says whether the check could run at all, verdict what it
    // found. A check that could not run counts as damage only if its code says so.
    if (result != SQLITE_OK) return problemFrom(result, "checking it");
    if (verdict) return SettingsFileProblem{true, "it fails its integrity check: " + *verdict};
    return std::nullopt;
}

std::optional<SettingsFileProblem> SettingsFile::checkTable(bool& needsTable) {
    SqliteStatement count;
    if (int result = connection_.prepare("SELECT count(*) FROM sqlite_master", count))
        return problemFrom(result, "reading its tables");
    if (int result = count.step(); result != SQLITE_ROW) return problemFrom(result, "reading its tables");
    // A database with nothing in it (a new or empty file) just gets the table.
    needsTable = count.columnInt(0) == 0;
    if (needsTable) return std::nullopt;

    SqliteStatement info;
    if (int result = connection_.prepare("PRAGMA table_info(settings)", info))
        return problemFrom(result, "reading its tables");
    std::vector<Column> columns;
    int result = SQLITE_OK;
    // table_info gives the name in column 1, the type in 2, the not-null flag in 3 and the key
    // position in 5. That position counts from 1 and is 0 outside the primary key, so nonzero
    // means part of it.
    while ((result = info.step()) == SQLITE_ROW)
        columns.push_back({info.columnText(1), info.columnText(2), info.columnInt(3) != 0, info.columnInt(5) != 0});
    if (result != SQLITE_DONE) return problemFrom(result, "reading its tables");
    // A missing table gives no rows rather than an error. The database is known to hold something
    // else by now, so it is refused instead of being given a settings table.
    if (columns.empty()) return SettingsFileProblem{true, std::string("it has no table ") + kExpectedTable};
    if (!hasExpectedColumns(columns))
        return SettingsFileProblem{true, std::string("its settings table is not ") + kExpectedTable};
    return std::nullopt;
}

std::optional<SettingsFileProblem> SettingsFile::setUpJournal() {
    // WAL with synchronous=NORMAL: a write committed in WAL mode survives a crash of the game
    // process (only a power cut or an OS crash can lose the latest ones), and costs about 28 us
    // against about 137 us with synchronous=FULL and about 0.9 ms with a rollback journal. The
    // game writes settings from menus, so that is durable enough and never stalls a frame.
    SqliteStatement mode;
    if (int result = connection_.prepare("PRAGMA journal_mode=WAL", mode))
        return problemFrom(result, "switching it to WAL mode");
    if (int result = mode.step(); result != SQLITE_ROW) return problemFrom(result, "switching it to WAL mode");
    if (std::string now = mode.columnText(0); now != "wal")
        return SettingsFileProblem{false, "it stays in journal mode '" + now + "' instead of WAL"};
    if (int result = connection_.exec("PRAGMA synchronous=NORMAL")) return problemFrom(result, "setting its sync mode");
    if (int result = connection_.disableAutoCheckpoint()) return problemFrom(result, "setting up its checkpoints");
    return std::nullopt;
}

std::optional<SettingsFileProblem> SettingsFile::prepareStatements() {
    // One statement serves new and existing keys. Here excluded means the row that could not be
    // inserted, so kind changes together with value: storing a string over an int leaves no stale
    // "int" behind.
    const char* upsert =
        "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    if (int result = connection_.prepare(upsert, upsert_)) return problemFrom(result, "preparing its writes");
    if (int result = connection_.prepare("DELETE FROM settings WHERE key = ?1", delete_))
        return problemFrom(result, "preparing its writes");
    if (int result = connection_.prepare("DELETE FROM settings", deleteAll_))
        return problemFrom(result, "preparing its writes");
    return std::nullopt;
}

SettingsFileProblem SettingsFile::problemFrom(int result, std::string_view during) const {
    // Damage is tested first, since it alone sets the flag to true. The other cases describe a
    // sound file that cannot be used now, and the last one names the step that failed.
    if (isDamage(result)) return {true, connection_.errorMessage()};
    if (connection_.diskFull(result)) return {false, "the disk is full (" + connection_.errorMessage() + ")"};
    return {false, connection_.errorMessage() + " while " + std::string(during)};
}

SettingValues SettingsFile::load(Log& log) {
    SettingValues values;
    SqliteStatement rows;
    // A failed prepare skips the loop and ends in the same error report as a failed step. Rows
    // read before a failure stay in the result.
    int result = connection_.prepare("SELECT key, kind, value FROM settings", rows);
    if (result == SQLITE_OK) result = rows.step();
    for (; result == SQLITE_ROW; result = rows.step()) {
        std::string key = rows.columnText(0);
        std::string kind = rows.columnText(1);
        if (auto value = readValue(rows, 2, kind)) {
            values.insert_or_assign(std::move(key), std::move(*value));
        } else {
            log.warning("settings: " + path_.string() + ": '" + key + "' is stored as kind '" + kind +
                        "' with a value that does not fit it; it reads as its default");
        }
    }
    if (result != SQLITE_DONE)
        log.error("settings: cannot read " + path_.string() + " (" + connection_.errorMessage() +
                  "); settings it holds read as their defaults");
    return values;
}

std::optional<SettingsWriteError> SettingsFile::writeError(int result) const {
    if (result == SQLITE_OK) return std::nullopt;
    // Whatever code diskFull recognises becomes SQLITE_FULL, so a caller that reports once per
    // code sees a full disk as one kind.
    if (connection_.diskFull(result)) return SettingsWriteError{SQLITE_FULL, "the disk is full"};
    return SettingsWriteError{result, connection_.errorMessage()};
}

std::optional<SettingsWriteError> SettingsFile::committed(int result) {
    // Only a successful write is noted, and only when a checkpointer exists; prepareForReading
    // creates none.
    if (result == SQLITE_OK && checkpointer_) checkpointer_->noteCommit();
    return writeError(result);
}

std::optional<SettingsWriteError> SettingsFile::put(std::string_view key, const SettingValue& value) {
    upsert_.bind(1, key);
    // Kind and value come from the same variant, so a row written here has the pairing readValue
    // expects.
    upsert_.bind(2, kindName(value));
    bindValue(upsert_, 3, value);
    return committed(upsert_.run());
}

std::optional<SettingsWriteError> SettingsFile::erase(std::string_view key) {
    delete_.bind(1, key);
    return committed(delete_.run());
}

std::optional<SettingsWriteError> SettingsFile::eraseAll() { return committed(deleteAll_.run()); }

std::optional<SettingsWriteError> SettingsFile::putAll(const SettingValues& values) {
    // IMMEDIATE takes the write lock at the start, so a lock held by another process shows up
    // here, before any row is written.
    if (auto error = writeError(connection_.exec("BEGIN IMMEDIATE"))) return error;
    std::optional<SettingsWriteError> error;
    // The first error ends the loop and skips COMMIT, so the values go in together or not at all:
    // if the third of five fails, the two before it are rolled back.
    for (auto it = values.begin(); it != values.end() && !error; ++it) error = put(it->first, it->second);
    if (!error) error = committed(connection_.exec("COMMIT"));
    // The error is taken before the rollback, which would replace SQLite's message.
    if (error) connection_.exec("ROLLBACK");
    return error;
}

}  // namespace md
