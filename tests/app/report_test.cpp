// `missiondrive --report`: the figures of a known data folder, as a table and as a chart.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/report.h"
#include "engine/render/png_file.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

// Writes a small analytics and settings store with known contents, then checks the report made
// from it at two levels. One test calls the reading and table functions directly, the other runs
// the executable and looks at its exit status, text and chart. knownFolder() creates its tables
// unconditionally, so it can run only once in a folder; later changes go through sql(), which adds
// to the databases already there.
class ReportTest : public md::test::FolderTest {
protected:
    // Runs any number of statements in one call, creating the database file if it is missing.
    void sql(const char* database, const std::string& statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / database).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // EXPECT lets the two lines below run after a failure. SQLite allocates the message, so it
        // is released with sqlite3_free, which accepts null.
        EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Two levels' worth of play, with the noise a real queue holds.
    void knownFolder() {
        std::string events =
            "CREATE TABLE events(seq INTEGER PRIMARY KEY, time REAL, name TEXT NOT NULL, param TEXT, value TEXT);";
        int seq = 0;
        // Numbers the rows from 1 in call order. A null argument becomes SQL NULL, and text is
        // quoted without escaping, so it must not contain a single quote.
        auto add = [&](const char* name, const char* param, const char* value) {
            events += "INSERT INTO events VALUES(" + std::to_string(++seq) + ", 0, '" + name + "', " +
                      (param ? "'" + std::string(param) + "'" : "NULL") + ", " +
                      (value ? "'" + std::string(value) + "'" : "NULL") + ");";
        };
        add("MainMenu", "MainMenuPanel", "Start");
        add("PemrickCheckingFirebase", nullptr, nullptr);
        for (int i = 0; i < 3; ++i) add("MainMenuEvents", "ButtonClicked", "LevelSelection:1");
        for (int i = 0; i < 3; ++i) add("LevelProgression", "Started", "Level1");
        add("LevelProgression", "Completed", "Level1");
        add("LevelProgression", "Completed", "Level1");
        add("LevelProgression", "Failed", "Level1");
        add("LevelDesignEvents", "PauseClicked", "Level1");
        add("LevelDesignEvents", "PauseClicked", "Level1");
        add("LevelDesignEvents", "RestartClicked", "Level1");
        add("LevelProgression", "Started", "Level2");
        add("LevelProgression", "Failed", "Level2");
        add("LevelProgression", "Started", "Levelx");  // not a level
        sql("analytics.db", events);
        // Only level 1 gets stars and a best time, so level 2 tests the defaults. 9.5625 is exact
        // in binary and survives storage unchanged.
        sql("settings.db",
            "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
            "INSERT INTO settings VALUES('LevelStars1', 'int', 3), ('LevelBestTime1', 'float', 9.5625),"
            "('LevelsUnlocked', 'int', 2);");
    }
};

}  // namespace

TEST_F(ReportTest, TheTableCountsEachLevelsRunsAndShowsItsBestTimeAndStars) {
    knownFolder();
    std::string problem;
    app::ReportFigures f = app::readReportFigures(dir, problem);
    ASSERT_EQ(problem, "");
    // Two, not three: "Levelx" must not make an entry. The assertion also guards the at() calls
    // below.
    ASSERT_EQ(f.levels.size(), 2u);
    const app::LevelFigures& one = f.levels.at(1);
    EXPECT_EQ((std::vector<int>{one.started, one.completed, one.failed, one.pauses, one.restarts}),
              (std::vector<int>{3, 2, 1, 2, 1}));
    EXPECT_EQ(one.stars, 3);
    EXPECT_FLOAT_EQ(*one.bestTime, 9.5625f);
    EXPECT_FALSE(f.levels.at(2).bestTime);
    // Complete matches the two completions, Fail the one loss on each level, and Pause the two
    // pauses. Loading2 is 3 although the two levels were started four times in all.
    EXPECT_EQ(f.adRequests, (std::map<std::string, int>{{"Complete", 2}, {"Fail", 2}, {"Loading2", 3}, {"Pause", 2}}));
    std::string table = app::reportTable(f);
    // The match includes column spacing and the line end, so a change of layout fails here. The
    // time reads minutes, seconds, hundredths: 9.5625 s gives 00, 09 and 56.
    EXPECT_NE(table.find("Level1          3          2       1       2         1  00 : 09 : 56  3\n"),
              std::string::npos)
        << table;
    // No stored time shows as "-", and no stored stars as 0.
    EXPECT_NE(table.find("Level2          1          0       1       0         0  -             0\n"),
              std::string::npos)
        << table;

    // With "ShowAds" 1 the screens ask for none.
    sql("settings.db", "INSERT INTO settings VALUES('ShowAds', 'int', 1);");
    // The figures are a snapshot, so the folder is read again to take in the new setting.
    f = app::readReportFigures(dir, problem);
    for (auto& [placement, n] : f.adRequests) EXPECT_EQ(n, 0) << placement;
}

TEST_F(ReportTest, TheCommandPrintsTheTableAndWritesTheChartOrSaysWhyNot) {
    // Nothing creates this subfolder, so the command has no analytics to read and must end with
    // status 2.
    md::test::GameRun none = md::test::runGame({"--report", "--data-dir", (dir / "empty").string()});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.output.find("no analytics in"), std::string::npos) << none.output;
    EXPECT_EQ(md::test::runGame({"--report", "chart.txt"}).status, 2);

    knownFolder();
    md::test::GameRun run = md::test::runGame({"--report", (dir / "chart.png").string(), "--data-dir", dir.string()});
    // Stops before readPng() if the command failed and may have left no chart.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Level2"), std::string::npos);
    md::RgbaImage chart = md::readPng(dir / "chart.png");
    EXPECT_EQ(chart.width, 960);
    EXPECT_EQ(chart.height, 540);
    // Some of the completed runs' green is there.
    bool green = false;
    // Steps through four bytes a pixel and wants an exact match of red, green and blue; one such
    // pixel is enough, and alpha is ignored.
    for (size_t i = 0; i + 3 < chart.pixels.size(); i += 4)
        green = green || (chart.pixels[i] == 60 && chart.pixels[i + 1] == 170 && chart.pixels[i + 2] == 90);
    EXPECT_TRUE(green);
}
