// The whole loop through the executable, from a fresh data folder: the consent question, the
// splash, the choice of controls, the main menu, Play, the level selection, the loading
// interstitial closed, level 1 driven to the station and won, the level-complete interstitial
// closed, Next, and the level selection again with level 2 pressable; then a second run on the same
// data folder, which asks no question and offers no choice.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/dumped_state.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;

// Runs the game headless on `data`; returns its exit status, with its output in `output`.
int runGame(const fs::path& data, const std::vector<std::string>& args, std::string& output) {
    std::vector<std::string> all = {"--headless", "--seed", "3", "--data-dir", data.string()};
    all.insert(all.end(), args.begin(), args.end());
    md::test::GameRun run = md::test::runGame(all);
    output += run.output;
    return run.status;
}

using md::test::readDump;

using md::test::dumpedShown;

bool pressable(const nlohmann::json& dump, int level) {
    const nlohmann::json button =
        md::test::dumpedComponent(dump, "MenuCanvas/LevelSelect/Panel_Anim/Level" + std::to_string(level), "Button");
    return !button.is_null() && button["fields"]["interactable"].get<bool>();
}

// "name/param/value" of every row of analytics.db, in order.
std::vector<std::string> analyticsRows(const fs::path& data) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((data / "analytics.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, ifnull(param, ''), ifnull(value, '') FROM events ORDER BY seq", -1, &st,
                           nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < 3; ++i)
                row += (i ? "/" : "") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            rows.push_back(row);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// One step of a player's way through the game: its event, a wait after the step before.
struct Step {
    double after;
    std::string event;
};

// The timeline of `steps`: a step added in the middle (a new first-run question, say) moves every
// later one by its wait, so the rest need no new times.
std::string timeline(const std::vector<Step>& steps) {
    std::ostringstream out;
    double at = 0;
    for (const Step& s : steps) {
        at += s.after;
        out << at << " " << s.event << "\n";
    }
    return out.str();
}

using WholeLoop = md::test::FolderTest;

}  // namespace

TEST_F(WholeLoop, FromAFreshDataFolderLevelOneIsWonAndLevelTwoStaysUnlockedForTheNextRun) {
    std::string output;
    // A first run asks for consent before anything else: the game stands still under the
    // question, and no ad network has started. Seen from a data folder of its own.
    ASSERT_EQ(runGame(dir / "peek", {"--seconds", "4", "--dump", (dir / "splash.json").string()}, output), 0) << output;
    nlohmann::json splash = readDump(dir / "splash.json");
    EXPECT_TRUE(dumpedShown(splash, "ConsentDialog/Dialog"));
    EXPECT_EQ(splash["timeScale"], 0);
    EXPECT_EQ(output.find("FromAds"), std::string::npos) << output;
    EXPECT_TRUE(dumpedShown(splash, "MenuCanvas/Splash/Disclaimer"));
    EXPECT_FALSE(dumpedShown(splash, "MenuCanvas/MainMenu"));

    // Each step waits for the one before, so a step added in between moves the later times on.
    // Consent at 1 s starts the splash, which ends 14.5 s later with the choice of controls; the
    // main menu takes presses once its tween is over; the selection comes 7.75 s after Play, the level 7 s after its
    // button, with the loading interstitial over its narration (closable 3 s after it shows). Level 1 types its
    // narration, shows its start panel and five instruction pages, and is driven to the station with the pedals and
    // arrows; the level-complete interstitial covers the Next button until it is closed.
    std::string loop = write("loop.txt",
                             "1 click ConsentYes\n"
                             "15.5 click ChoiceButtons\n"
                             "17 click Play\n"
                             "26 click Level1\n"
                             "36.5 click AdClose\n"
                             "43 click Start\n"
                             "43.5 click NextPage\n"
                             "43.7 click NextPage\n"
                             "43.9 click NextPage\n"
                             "44.1 click NextPage\n"
                             "44.3 click NextPage\n"
                             "45.5 press RaceBtn\n"
                             "47.5 release RaceBtn\n"
                             "47.5 press BreakBtn\n"
                             "48.1 release BreakBtn\n"
                             "50.9 press RighBtn\n"
                             "50.9 press RaceBtn\n"
                             "51.3 release RaceBtn\n"
                             "52.5 release RighBtn\n"
                             "52.5 press RaceBtn\n"
                             "53.5 release RaceBtn\n"
                             "54.85 press LeftBtn\n"
                             "56.2 release LeftBtn\n"
                             "56.2 press RaceBtn\n"
                             "66 click AdClose\n"
                             "67 click Next\n"
                             "80 quit\n");
    fs::path data = dir / "data";
    output.clear();
    ASSERT_EQ(runGame(data, {"--input", loop, "--dump", (dir / "loop.json").string()}, output), 0) << output;
    const std::vector<std::string> expected = {
        "MainMenu/MainMenuPanel/Start",                   // the main menu, after the splash
        "MainMenuEvents/ButtonClicked/PlayButton",        // the level selection opened
        "MainMenuEvents/ButtonClicked/LevelSelection:1",  // level 1 started
        "LevelProgression/Started/Level1",
        "LevelProgression/Completed/Level1",
        "LevelDesignEvents/NextLevelClicked/Level1",
    };
    EXPECT_EQ(analyticsRows(data), expected) << output;
    // The interstitials a player met on the way, each named by its network and placement.
    EXPECT_NE(output.find("info Applovin shows an interstitial for Loading2"), std::string::npos) << output;
    EXPECT_NE(output.find("info Admob shows an interstitial for Complete"), std::string::npos) << output;
    nlohmann::json end = readDump(dir / "loop.json");
    EXPECT_EQ(end["scene"], "1-Menu");
    EXPECT_TRUE(dumpedShown(end, "MenuCanvas/LevelSelect"));
    EXPECT_TRUE(pressable(end, 1));
    EXPECT_TRUE(pressable(end, 2));
    EXPECT_FALSE(pressable(end, 3));
    EXPECT_FALSE(dumpedShown(end, "MenuCanvas/ControlChoice/Panel"));

    // Started again on the same data folder: no question and no choice this time (the networks
    // start with the stored answer at once), Play, and level 2 is still pressable.
    std::string again = write("again.txt", timeline({{16, "click Play"}, {9, "quit"}}));
    output.clear();
    ASSERT_EQ(runGame(data, {"--input", again, "--dump", (dir / "again.json").string()}, output), 0) << output;
    nlohmann::json second = readDump(dir / "again.json");
    EXPECT_FALSE(dumpedShown(second, "ConsentDialog/Dialog"));
    EXPECT_NE(output.find("Consent Given as True"), std::string::npos) << output;
    EXPECT_TRUE(dumpedShown(second, "MenuCanvas/LevelSelect"));
    EXPECT_TRUE(pressable(second, 2));
    EXPECT_FALSE(pressable(second, 3));
}

TEST_F(WholeLoop, TheControlsChosenOnTheFirstRunAreTheLayoutLevelOneStartsOn) {
    std::string output;
    // On to play: past the loading interstitial, the narration and the five instruction pages.
    std::string run = write("tilt.txt", timeline({{1, "click ConsentYes"},
                                                  {14.5, "click ChoiceTilt"},
                                                  {1.5, "click Play"},
                                                  {9, "click Level1"},
                                                  {10.5, "click AdClose"},
                                                  {6.5, "click Start"},
                                                  {0.5, "click NextPage"},
                                                  {0.2, "click NextPage"},
                                                  {0.2, "click NextPage"},
                                                  {0.2, "click NextPage"},
                                                  {0.2, "click NextPage"},
                                                  {1.5, "quit"}}));
    ASSERT_EQ(runGame(dir / "data", {"--input", run, "--dump", (dir / "tilt.json").string()}, output), 0) << output;
    nlohmann::json level = readDump(dir / "tilt.json");
    ASSERT_EQ(level["scene"], "Level-1");
    EXPECT_TRUE(dumpedShown(level, "HUD/InGame/TiltPedals/tiltRaceBtn"));
    EXPECT_FALSE(dumpedShown(level, "HUD/InGame/Pedals/RaceBtn"));
    EXPECT_FALSE(dumpedShown(level, "HUD/InGame/SteeringArrows"));
    const nlohmann::json manager = md::test::dumpedComponent(level, "LevelManager", "GameManager");
    ASSERT_FALSE(manager.is_null());
    EXPECT_TRUE(manager["fields"]["useTilt"].get<bool>());
}
