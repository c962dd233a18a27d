// The stand-in levels 2 to 10: each loads, is won after its start, unlocks the next level and
// leads back to the menu's level selection. A level that has become a real mission has recorded
// runs in tests/playthroughs/ instead, which play it through the executable.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "tests/support/test_engine.h"

using namespace md;

TEST(PlaceholderLevels, EachIsWonAfterItsStartAndNextLeadsBackToTheLevelSelection) {
    const std::filesystem::path recorded = std::filesystem::path(MD_TEST_FIXTURES).parent_path() / "playthroughs";
    for (int level = 2; level <= 10; ++level) {
        SCOPED_TRACE(level);
        if (std::filesystem::exists(recorded / ("Level-" + std::to_string(level) + "-win.timeline"))) continue;
        test::TestEngine t{{}, MD_SOURCE_CONTENT};
        t->settings().setInt("LevelsUnlocked", level);
        t->settings().setInt("showConsent", 1);  // answered: the menu asks no question
        ASSERT_TRUE(t->loadSceneNow("Level-" + std::to_string(level)));
        EXPECT_EQ(t->activeSceneBuildIndex(), level);
        if (!t->find("Win")) continue;  // a built mission: its recorded playthroughs play it
        t.frames(1);
        auto& hud = *game::UIController::UC;
        EXPECT_EQ(hud.Txt_Chapter->text.rfind("Chapter " + std::to_string(level) + ": ", 0), 0u);
        t.run(1);
        ASSERT_TRUE(game::GameManager::GM->PlayerCar->activeInHierarchy());  // spawned
        hud.Btn_LevelStart();
        t.run(5.9);  // 1 s for the start panel, 3 s to win, 2 s of the end sequence
        EXPECT_FALSE(hud.Level_Complete->activeSelf());
        t.run(0.2);
        ASSERT_TRUE(hud.Level_Complete->activeSelf());
        EXPECT_EQ(t->settings().getInt("LevelsUnlocked"), level + 1);
        hud.Btn_Next();
        t.run(5.1);
        EXPECT_EQ(t->activeSceneName(), "1-Menu");
        t.run(6.2);
        EXPECT_TRUE(t->find("MenuCanvas/LevelSelect"));
    }
}
