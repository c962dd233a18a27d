// Keys and buttons that reach a partner the scene no longer has (its object destroyed, or a
// reference left empty): each step is skipped and the game goes on, no null dereference.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/flow/menu_controllers.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::GameManager;

namespace {

const char* kLevel = R"({"objects": [
  {"template": "HUD"},
  {"name": "Car", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "Car_Position"}]},
  {"name": "Level", "components": [{"type": "GameManager", "PlayerCar": "Car", "levelEnemies": 1}]}
]})";

class MissingPartnerTest : public ::testing::Test {
protected:
    MissingPartnerTest() : t({}, MD_SOURCE_CONTENT) {}

    void startLevel() {
        t.load(kLevel, "Level-1", 1);
        t.frames(2);
    }
    void holdKeys() {
        for (Key k : {Key::L, Key::E}) t->input().queueKey(k, true);
        t.frames(3);
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(MissingPartnerTest, FireAndRespawnKeysWithoutALevelManagerOrAPlayerCar) {
    // L reaches the level manager through the HUD, E its player car.
    startLevel();
    t->destroy(*t->find("Car"));
    holdKeys();
    t->destroy(*t->find("Level"));
    holdKeys();
    EXPECT_NE(game::UIController::UC.get(), nullptr);
}

TEST_F(MissingPartnerTest, TheRunningTimerAndTheEndPanelsWithoutTheirHudTexts) {
    startLevel();
    GameManager& gm = *GameManager::GM;
    t->destroy(t->find("HUD")->getInChildren<Text>(true)->gameObject());  // whichever text comes first
    for (Text* text : t->find("HUD")->getAllInChildren<Text>(true)) t->destroy(text->gameObject());
    t.frames(1);
    gm.timer(true);
    gm.Score(1);
    gm.Change_Task("Go");
    t.frames(5);
    gm.callLevelComplete(0);
    t.run(3);
    EXPECT_TRUE(GameManager::GameOver);
}

TEST_F(MissingPartnerTest, TheLevelManagerWithoutAnyHud) {
    startLevel();
    GameManager& gm = *GameManager::GM;
    t->destroy(*t->find("HUD"));
    t.frames(1);
    gm.timer(true);
    gm.Score(1);
    gm.FadeToBlack();
    gm.callLevelFail("Fell");
    t.run(3);
    EXPECT_TRUE(GameManager::GameOver);
}

TEST_F(MissingPartnerTest, TheMenuControllerWithoutItsReferencesRunsItsSplash) {
    // Created at run time, so that its awake meets every reference empty.
    t.load(R"({"objects": [{"name": "Menu"}]})", "1-Menu", 0);
    t->find("Menu")->addComponent<game::MenuControllers>();
    t.run(15);
    auto& menu = *t->find("Menu")->get<game::MenuControllers>();
    menu.BtnPlay();
    menu.LevelLoader(1);
    menu.BtnBack();
    menu.RatePanel_Close();
    t.run(5);
    SUCCEED();
}
