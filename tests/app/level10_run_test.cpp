// Level-10 played through the executable: its checkpoints round the loop come one after another,
// and the respawn key puts the car back at the last one taken, facing the next tower.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/dumped_state.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

using json = nlohmann::json;

class Level10Run : public md::test::FolderTest {
protected:
    void play(const std::string& timeline) {
        md::test::GameRun run = md::test::runGame(
            {"--headless", "--scene", "Level-10", "--seed", "3", "--data-dir", (dir / "data").string(), "--input",
             std::string(MD_TEST_FIXTURES) + "/timelines/" + timeline, "--dump", (dir / "dump.json").string()});
        ASSERT_EQ(run.status, 0) << run.output;
        dump = md::test::readDump(dir / "dump.json");
    }

    const json& object(const std::string& path) const {
        if (const json* o = md::test::dumpedObject(dump, path)) return *o;
        throw std::runtime_error("no object " + path);
    }
    static json component(const json& o, const std::string& type) { return md::test::dumpedComponent(o, type); }
    // The checkpoints still in the scene (a taken one goes away), by where they stand.
    std::vector<std::pair<double, bool>> checkpointsByX() const {
        std::vector<std::pair<double, bool>> out;
        for (const auto& o : dump["objects"])
            if (!component(o, "RespawnTrigger").is_null())
                out.emplace_back(o["position"][0].get<double>(), o["activeInHierarchy"].get<bool>());
        return out;
    }

    json dump;
};

}  // namespace

TEST_F(Level10Run, TheCheckpointsComeInDrivingOrderAndTheRespawnKeyGoesBackToTheLastOne) {
    play("level10-respawn.txt");
    // The car was reversing some 20 m short of checkpoint 1 when E was pressed: it stands on the
    // checkpoint now, facing north along the lane, and the checkpoint is its respawn point.
    const json& car = object("PlayerCar");
    EXPECT_NEAR(car["position"][0].get<double>(), 0, 0.05);
    EXPECT_NEAR(car["position"][2].get<double>(), 62, 0.05);
    const double heading = car["euler"][1].get<double>();
    EXPECT_LT(std::min(std::abs(heading), std::abs(heading - 360)), 1) << heading;
    EXPECT_EQ(component(car, "Car_Position")["fields"]["CarPosition"], json::array({0, 0, 62}));
    // Checkpoint 1 is gone; checkpoint 2 (after the north-west bend) is out, checkpoint 3 (after
    // the north-east bend) waits for it. Checkpoints do not score: the score counts towers.
    EXPECT_EQ(checkpointsByX(), (std::vector<std::pair<double, bool>>{{22, true}, {120, false}}));
    EXPECT_EQ(component(object("LevelManager"), "GameManager")["fields"]["enemiesDefeated"], 1);
    EXPECT_EQ(component(object("HUD/InGame/CheckpointFlash"), "CheckpointFlash")["count"], 1);
}
