// What a player keeps from level to level: the best results per level on the menu's buttons and
// the complete panel, the control layout across restarts, and a pause when the window loses focus.
#include <gtest/gtest.h>

#include "engine/scene/content_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/control_layout.h"
#include "game/level/game_manager.h"
#include "game/level/level_records.h"
#include "game/level/ui_controller.h"
#include "packages/analytics/analytics_client.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::GameManager;

namespace {

// The shipped HUD with a level manager whose star limits are 60 / 90 s; no car.
const char* kLevel = R"({"objects": [
  {"template": "HUD"},
  {"name": "Level", "components": [{"type": "GameManager", "_threeStars": 60, "_twoStars": 90}]}
]})";

class PlayerProgress : public ::testing::Test {
protected:
    PlayerProgress() : t({}, MD_SOURCE_CONTENT) {}

    void startLevel(int level = 1) {
        t.load(kLevel, "Level-" + std::to_string(level), level);
        t.frames(1);
    }
    // Wins the level with the timer standing at `seconds` (stopped, so the panel rates that time).
    void win(float seconds) {
        GameManager::GM->startTimer = false;
        GameManager::GM->startTime = seconds;
        GameManager::GM->FormatTime(seconds);
        GameManager::GM->callLevelComplete(0);
        t.run(2.1);
    }
    GameObject& object(const std::string& path) {
        size_t slash = path.find('/');
        GameObject* o = t->find(path.substr(0, slash));
        if (o && slash != std::string::npos) o = o->findChild(path.substr(slash + 1));
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return object(path).get<Text>()->text; }
    int pauseEvents() {
        int n = 0;
        for (auto& e : pkg::analyticsOf(t.engine())->events()) n += e.param == "PauseClicked";
        return n;
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(PlayerProgress, EachWinKeepsTheMostStarsAndTheShortestTimeAndThePanelShowsTheBest) {
    struct Case {
        float seconds;
        int storedStars;
        float storedBest;
        const char* bestText;
    };
    for (Case c : {Case{70.25f, 2, 70.25f, "NEW BEST 01 : 10 : 25 s"}, Case{50.5f, 3, 50.5f, "NEW BEST 00 : 50 : 50 s"},
                   Case{95, 3, 50.5f, "BEST 00 : 50 : 50 s"}}) {
        startLevel(2);
        win(c.seconds);
        game::LevelRecord r = game::readLevelRecord(t->settings(), 2);
        EXPECT_EQ(r.stars, c.storedStars) << c.seconds;
        ASSERT_TRUE(r.bestTime);
        EXPECT_FLOAT_EQ(*r.bestTime, c.storedBest) << c.seconds;
        EXPECT_EQ(text("HUD/Level_Complete/Panel_Anim/BestTime"), c.bestText);
    }
    EXPECT_FALSE(game::readLevelRecord(t->settings(), 1).bestTime);  // other levels untouched
}

TEST_F(PlayerProgress, LevelButtonsShowTheirStarsAndBestTimeAndALockWhileLocked) {
    t->settings().setInt("LevelsUnlocked", 2);
    game::recordLevelWin(t->settings(), 1, 2, 83.5f);
    t->settings().setFloat("LevelBestTime3", -4);  // a damaged value is no record
    ASSERT_TRUE(t->loadSceneNow("1-Menu"));
    object("MenuCanvas/LevelSelect").setActive(true);
    const std::string buttons = "MenuCanvas/LevelSelect/Panel_Anim/";
    auto starLit = [&](int level, int star) {
        auto* image =
            object(buttons + "Level" + std::to_string(level) + "/Badge/Star" + std::to_string(star)).get<Image>();
        return image->color.a == 1;
    };
    EXPECT_TRUE(starLit(1, 1));
    EXPECT_TRUE(starLit(1, 2));
    EXPECT_FALSE(starLit(1, 3));
    EXPECT_EQ(text(buttons + "Level1/Badge/Best"), "01 : 23 : 50");
    EXPECT_FALSE(shown(buttons + "Level1/Badge/Lock"));
    // Unlocked but never won: dim stars, no time, no lock.
    EXPECT_FALSE(starLit(2, 1));
    EXPECT_EQ(text(buttons + "Level2/Badge/Best"), "");
    EXPECT_FALSE(shown(buttons + "Level2/Badge/Lock"));
    EXPECT_TRUE(shown(buttons + "Level3/Badge/Lock"));
    EXPECT_FALSE(shown(buttons + "Level3/Badge/Star1"));
    EXPECT_EQ(text(buttons + "Level3/Badge/Best"), "");

    // Opened again after another win: one badge per button, brought up to date.
    object("MenuCanvas/LevelSelect").setActive(false);
    game::recordLevelWin(t->settings(), 2, 3, 40);
    object("MenuCanvas/LevelSelect").setActive(true);
    t.frames(1);
    EXPECT_TRUE(starLit(2, 3));
    int badges = 0;
    for (auto& child : object(buttons + "Level2").children()) badges += child->name() == "Badge";
    EXPECT_EQ(badges, 1);
}

TEST_F(PlayerProgress, TheStoredLayoutIsTheStartingLayoutAndASwitchInPlayIsKeptForTheRestart) {
    using game::ControlScheme;
    struct Case {
        ControlScheme stored;
        bool wheel, arrows, tiltPedals, pedals, useTilt;
    };
    for (Case c : {Case{ControlScheme::Buttons, false, true, false, true, false},
                   Case{ControlScheme::Wheel, true, false, false, true, false},
                   Case{ControlScheme::Tilt, false, false, true, false, true}}) {
        game::storeControlScheme(t->settings(), c.stored);
        startLevel();
        const std::string name(game::controlSchemeName(c.stored));
        EXPECT_EQ(shown("HUD/InGame/SteeringWheel"), c.wheel) << name;
        EXPECT_EQ(shown("HUD/InGame/SteeringArrows"), c.arrows) << name;
        EXPECT_EQ(shown("HUD/InGame/TiltPedals/tiltRaceBtn"), c.tiltPedals) << name;
        EXPECT_EQ(shown("HUD/InGame/Pedals/RaceBtn"), c.pedals) << name;
        EXPECT_EQ(GameManager::GM->useTilt, c.useTilt) << name;
    }
    // In play the wheel switch goes to the wheel; Restart starts on it again.
    game::storeControlScheme(t->settings(), ControlScheme::Buttons);
    startLevel();
    game::UIController::UC->switchControl();
    EXPECT_EQ(t->settings().getString("ControlScheme"), "wheel");
    game::UIController::UC->Btn_Restart();
    t.frames(2);
    // The shipped Level-1 comes back with its narration over a hidden HUD: the layout is the
    // controls' own switches.
    EXPECT_TRUE(object("HUD/InGame/SteeringWheel").activeSelf());
    EXPECT_FALSE(object("HUD/InGame/SteeringArrows").activeSelf());
}

TEST_F(PlayerProgress, LosingFocusInPlayOpensThePausePanelOnceAndNotOnTheStartPanel) {
    startLevel();
    t->input().queueFocus(false);
    t.frames(1);
    EXPECT_FALSE(shown("HUD/Level_Pause")) << "the start panel is up: nothing runs yet";
    t->input().queueFocus(true);
    object("HUD/Level_Start").setActive(false);
    t.frames(1);

    t->input().queueFocus(false);
    t.frames(1);
    EXPECT_TRUE(shown("HUD/Level_Pause"));
    EXPECT_EQ(t->time().timeScale(), 0);
    EXPECT_EQ(pauseEvents(), 1);
    // Coming back and losing focus again while paused pauses nothing more.
    t->input().queueFocus(true);
    t->input().queueFocus(false);
    t.frames(1);
    EXPECT_EQ(pauseEvents(), 1);
}
