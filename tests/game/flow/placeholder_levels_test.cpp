// A stand-in level (tests/fixtures/ads/stand-in-level.json: the HUD, a level manager, the car and a
// win three seconds after START) played as level 2 and as the last level: it loads, is won after
// its start, unlocks the next level and leads back to the menu's level selection. The shipped
// missions are played by their recorded runs in tests/playthroughs/.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "tests/support/test_engine.h"

using namespace md;

TEST(PlaceholderLevels, AStandInIsWonAfterItsStartAndNextLeadsBackToTheLevelSelection) {
    for (int level : {2, 10}) {
        SCOPED_TRACE(level);
        test::TestEngine t{{}, MD_SOURCE_CONTENT};
        t->settings().setInt("LevelsUnlocked", level);
        t->settings().setInt("showConsent", 1);  // answered: the menu asks no question
        std::ifstream in(MD_TEST_FIXTURES "/ads/stand-in-level.json");
        ASSERT_TRUE(t->loadSceneFromJson("Level-" + std::to_string(level), nlohmann::json::parse(in), level));
        EXPECT_EQ(t->activeSceneBuildIndex(), level);
        t.frames(1);
        auto& hud = *game::UIController::UC;
        t.run(1);
        ASSERT_TRUE(game::GameManager::GM->PlayerCar->activeInHierarchy());  // spawned
        hud.Btn_LevelStart();
        t.run(5.9);  // 1 s for the start panel, 3 s to win, 2 s of the end sequence
        EXPECT_FALSE(hud.Level_Complete->activeSelf());
        t.run(0.2);
        ASSERT_TRUE(hud.Level_Complete->activeSelf());
        // Also after the last level: 11 is what tells the menu the story is over.
        EXPECT_EQ(t->settings().getInt("LevelsUnlocked"), level + 1);
        hud.Btn_Next();
        t.run(5.1);
        EXPECT_EQ(t->activeSceneName(), "1-Menu");
        t.run(6.2);
        EXPECT_TRUE(t->find("MenuCanvas/LevelSelect"));
    }
}
