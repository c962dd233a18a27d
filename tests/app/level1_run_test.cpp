// Level-1 played through the executable with the on-screen controls only, from recorded
// timelines: the narration, the start panel and the instruction pages, then won at the station,
// failed in the bonfire, and put back at a checkpoint.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/dumped_state.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class Level1Run : public md::test::FolderTest {
protected:
    // Plays the timeline headless from build index 1 and reads the dump it leaves.
    void play(const std::string& timeline) {
        md::test::GameRun run = md::test::runGame(
            {"--headless", "--build-index", "1", "--seed", "3", "--data-dir", (dir / "data").string(), "--input",
             std::string(MD_TEST_FIXTURES) + "/timelines/" + timeline, "--dump", (dir / "dump.json").string()});
        output += run.output;
        ASSERT_EQ(run.status, 0) << output;
        dump = md::test::readDump(dir / "dump.json");
    }

    const json* object(const std::string& path) const { return md::test::dumpedObject(dump, path); }
    json component(const std::string& path, const std::string& type) const {
        return md::test::dumpedComponent(dump, path, type);
    }
    bool shown(const std::string& path) const {
        const json* o = object(path);
        return o && (*o)["activeInHierarchy"].get<bool>();
    }

    // One column of rows from a database of the data folder, in row order.
    std::vector<std::string> rows(const char* database, const char* sql) const {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dir / "data" / database).string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    const unsigned char* text = sqlite3_column_text(statement, 0);
                    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return out;
    }
    std::vector<std::string> progressionEvents() const {
        return rows(
            "analytics.db",
            "SELECT name || '/' || param || '/' || value FROM events WHERE name = 'LevelProgression' ORDER BY seq");
    }
    std::vector<std::string> levelsUnlocked() const {
        return rows("settings.db", "SELECT value FROM settings WHERE key = 'LevelsUnlocked'");
    }

    std::string output;
    json dump;
};

}  // namespace

TEST_F(Level1Run, TheOnScreenControlsDriveFromTheStartToTheStationAndTheCompletePanel) {
    play("level1-win.txt");
    EXPECT_EQ(dump["scene"], "Level-1");
    EXPECT_TRUE(shown("HUD/Level_Complete"));
    EXPECT_FALSE(shown("HUD/Level_Fail"));
    EXPECT_FALSE(shown("HUD/InGame"));
    for (const char* star : {"Star1", "Star2", "Star3"})
        EXPECT_TRUE(shown(std::string("HUD/Level_Complete/Panel_Anim/Stars/") + star)) << star;
    EXPECT_EQ(component("HUD/Level_Complete/Panel_Anim/Time", "Text")["text"].get<std::string>().substr(0, 7),
              "00 : 14");
    // The first win is the best, and reads as the run's own time does.
    EXPECT_EQ(component("HUD/Level_Complete/Panel_Anim/BestTime", "Text")["text"].get<std::string>(),
              "NEW BEST " + component("HUD/Level_Complete/Panel_Anim/Time", "Text")["text"].get<std::string>());
    EXPECT_EQ(component("LevelManager", "GameManager")["fields"]["enemiesDefeated"], 2);
    // The finish line's brakes held the car on the road before the station.
    const json* car = object("PlayerCar");
    ASSERT_NE(car, nullptr);
    const double x = (*car)["position"][0].get<double>();
    const double z = (*car)["position"][2].get<double>();
    EXPECT_GT(x, 30);
    EXPECT_LT(x, 50);
    EXPECT_GT(z, 65);
    EXPECT_LT(z, 80);
    // The pages were turned and closed: play began with the HUD back.
    EXPECT_FALSE(shown("Story/Pages"));
    EXPECT_FALSE(shown("Story/Narration"));
    EXPECT_EQ(levelsUnlocked(), std::vector<std::string>{"2"});
    EXPECT_EQ(progressionEvents(),
              (std::vector<std::string>{"LevelProgression/Started/Level1", "LevelProgression/Completed/Level1"}));
}

TEST_F(Level1Run, DrivingIntoTheBonfireBesideTheRoadFailsTheLevelWithItsText) {
    play("level1-fire.txt");
    EXPECT_TRUE(shown("HUD/Level_Fail"));
    EXPECT_FALSE(shown("HUD/Level_Complete"));
    EXPECT_EQ(component("HUD/Level_Fail/Panel_Anim/Cause", "Text")["text"], "You Are In a Fire");
    EXPECT_TRUE(shown("HUD/InGame"));  // stays shown under the fail panel
    EXPECT_EQ(component("LevelManager", "GameManager")["fields"]["startTimer"], false);
    EXPECT_EQ((*object("PlayerCar"))["tag"], "Untagged");
    EXPECT_TRUE(levelsUnlocked().empty());
    EXPECT_EQ(progressionEvents(),
              (std::vector<std::string>{"LevelProgression/Started/Level1", "LevelProgression/Failed/Level1"}));
}

TEST_F(Level1Run, TheRespawnButtonAndTheEKeyPutTheCarBackAtTheLastCheckpoint) {
    play("level1-respawn.txt");
    json respawn = component("PlayerCar", "Car_Position")["fields"];
    EXPECT_EQ(respawn["CarPosition"], json::array({0, 0, 0}));
    const json& position = (*object("PlayerCar"))["position"];
    EXPECT_NEAR(position[0].get<double>(), 0, 0.05);
    EXPECT_NEAR(position[2].get<double>(), 0, 0.05);
    EXPECT_TRUE(shown("HUD/InGame/ReSpawn"));  // the checkpoints are named "_Trigger"
    EXPECT_EQ(component("LevelManager", "GameManager")["fields"]["enemiesDefeated"], 1);
    // The first checkpoint went away when it was taken and opened the second; the finish stays
    // shut until the second is taken, so the station cannot be reached out of order.
    int checkpoints = 0;
    for (auto& o : dump["objects"])
        if (o["name"] == "_Trigger") ++checkpoints;
    EXPECT_EQ(checkpoints, 1);
    EXPECT_TRUE(shown("_Trigger"));
    EXPECT_FALSE(shown("StationFinish"));
    // The HUD counted the checkpoint and points on at the second one.
    EXPECT_EQ(component("HUD/InGame/CheckpointFlash", "CheckpointFlash")["count"], 1);
    EXPECT_EQ(component("HUD/InGame/Objective", "ObjectivePointer")["current"], "_Trigger");
    EXPECT_FALSE(shown("HUD/Level_Complete"));
    EXPECT_FALSE(shown("HUD/Level_Fail"));
}
