/*
 * Runs one query per connection and copies the rows out as text, so nothing returned depends on
 * the database staying open.
 */
#include "tests/support/database_rows.h"

#include <sqlite3.h>

namespace md::test {

std::vector<std::vector<std::string>> databaseRows(const std::filesystem::path& file, const std::string& sql,
                                                   OpenFor open) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    const int flags = open == OpenFor::Writing ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW) {
                rows.emplace_back();
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    // SQLite owns this text and may free it at the next step, hence the copy; an
                    // SQL NULL arrives as a null pointer.
                    const unsigned char* text = sqlite3_column_text(statement, c);
                    rows.back().emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
            }
        // Must come before the close, which refuses while a statement is open; after a failed
        // prepare it gets null and does nothing.
        sqlite3_finalize(statement);
    }
    // Outside the branch because a failed open usually still leaves a handle to release.
    sqlite3_close(db);
    return rows;
}

std::vector<std::string> databaseColumn(const std::filesystem::path& file, const std::string& sql) {
    std::vector<std::string> column;
    for (auto& row : databaseRows(file, sql)) column.push_back(row.empty() ? "" : row[0]);
    return column;
}

}  // namespace md::test
