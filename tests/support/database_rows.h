#pragma once
// Reads rows out of one of the game's SQLite files, as a test checks what a run left behind.
#include <filesystem>
#include <string>
#include <vector>

namespace md::test {

enum class OpenFor { Reading, Writing };

// Every row of `sql` on `file`, each column as text (NULL as "NULL"); empty when the file cannot
// be opened or the query is refused. Writing opens it as the next launch of the game does, which
// takes over a journal a killed writer left behind; it never creates a missing file.
std::vector<std::vector<std::string>> databaseRows(const std::filesystem::path& file, const std::string& sql,
                                                   OpenFor open = OpenFor::Reading);

// The first column of each row.
std::vector<std::string> databaseColumn(const std::filesystem::path& file, const std::string& sql);

}  // namespace md::test
