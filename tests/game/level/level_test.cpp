// A level from its first frame to its panels: the level manager, the HUD controller, the respawn
// point and the progress scripts, on the shipped HUD template.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/scene/content_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/car_position.h"
#include "game/level/game_manager.h"
#include "game/level/level_progress.h"
#include "game/level/ui_controller.h"
#include "packages/analytics/analytics_client.h"
#include "packages/crossinput/cross_input.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::GameManager;

namespace {

// A level at build index `index`: the HUD, a level manager with five items to collect and star
// limits 60 / 90 s, and a car that floats (no gravity, no ground) so that only scripts move it.
std::string levelScene(const std::string& gameManagerExtra = "") {
    // The extra text is pasted inside the GameManager component after its last field, so it has to
    // start with a comma, as in , "_go_Rocket1": null. A field given twice is meant to take the
    // later value, which is how a test overrides one set here.
    return R"({"objects": [
      {"template": "HUD"},
      {"name": "Car", "position": [1, 2, 3], "euler": [0, 30, 0],
       "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "Car_Position"}]},
      {"name": "Checkpoint", "position": [10, 0, 20], "euler": [10, 200, 30]},
      {"name": "Launcher", "position": [0, 5, 0]},
      {"name": "Level", "components": [{"type": "GameManager", "PlayerCar": "Car", "_go_Rocket1": "Launcher",
        "_go_missile": "TestMissile", "levelEnemies": 5, "_threeStars": 60, "_twoStars": 90,
        "InstructionText": "Reach the bridge", "Txt_Chapter": "Chapter 1", "Txt_LvlDescription": "A first drive")" +
           gameManagerExtra + R"(}]}
    ]})";
}

class LevelTest : public ::testing::Test {
protected:
    LevelTest() : t({}, MD_SOURCE_CONTENT) {
        // Added before any level is loaded, since the scene names this template in _go_missile.
        // The mass of 2 goes into the launch speed a test expects, and without gravity the missile
        // keeps that speed.
        t->content()->addTemplate("TestMissile", nlohmann::json::parse(R"({"name": "TestMissile",
            "components": [{"type": "Rigidbody", "mass": 2, "useGravity": false}]})"));
    }

    // Settings that a level reads while it loads must be written before this call. The build index
    // is the level number that the events and the unlocking use.
    void start(int buildIndex = 1, const std::string& extra = "") {
        t.load(levelScene(extra), "Level-" + std::to_string(buildIndex), buildIndex);
        t.frames(1);
    }

    // GM and UC are static pointers set by a loaded level, so these two helpers may be used only
    // after start(). After another load they give the new level's objects.
    GameManager& gm() { return *GameManager::GM; }
    game::UIController& hud() { return *game::UIController::UC; }
    GameObject& object(const std::string& path) { return t.object(path); }

    // Asks about the whole chain of parents: a button that is switched on inside a hidden panel
    // counts as not shown.
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::vector<std::string> events() {
        // Joins name, parameter and value with slashes. A missing parameter or value becomes an
        // empty piece, so the number of slashes stays the same.
        std::vector<std::string> out;
        for (auto& e : pkg::analyticsOf(t.engine())->events())
            out.push_back(e.name + "/" + e.param.value_or("") + "/" + e.value.value_or(""));
        return out;
    }
    int countEvent(const std::string& text) {
        auto all = events();
        return static_cast<int>(std::count(all.begin(), all.end(), text));
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(LevelTest, FormatTimeShowsMinutesSecondsAndHundredths) {
    start();
    struct Case {
        float time;
        const char* text;
        int wholeSeconds;
    };
    // Hundredths that round up to 100 carry into the seconds (and on into the minutes).
    for (Case c : {Case{59.996f, "01 : 00 : 00", 60}, Case{21.996f, "00 : 22 : 00", 22},
                   Case{59.994f, "00 : 59 : 99", 59}, Case{0.5f, "00 : 00 : 50", 0}, Case{83.456f, "01 : 23 : 46", 83},
                   Case{3600, "60 : 00 : 00", 3600}, Case{0.987f, "00 : 00 : 99", 0}, Case{0, "00 : 00 : 00", 0}}) {
        // FormatTime also writes intTime, so it has to run before the check below. Both come from
        // the time rounded to hundredths: 83.456 s is 8346 of them, 01 : 23 : 46, and 59.996 s is
        // 6000, so intTime is 60 while 59.994 s still gives 59.
        EXPECT_EQ(gm().FormatTime(c.time), c.text) << c.time;
        EXPECT_EQ(gm().intTime, c.wholeSeconds) << c.time;
    }
}

TEST_F(LevelTest, CreationWritesTheHudTextsAndTheScore) {
    start();
    EXPECT_EQ(hud().Txt_Task->text, "Reach the bridge");
    EXPECT_EQ(hud().Txt_Chapter->text, "Chapter 1");
    EXPECT_EQ(hud().Txt_LvlDescription->text, "A first drive");
    // The 5 is levelEnemies from the scene.
    EXPECT_EQ(hud().Txt_Score->text, "0 / 5");
    gm().Score(1);
    EXPECT_EQ(hud().Txt_Score->text, "1 / 5");
    EXPECT_EQ(countEvent("LevelProgression/Started/Level1"), 1);
}

TEST_F(LevelTest, TheTimerRunsInScaledTimeOnceStarted) {
    start();
    t.run(1);
    EXPECT_EQ(gm().startTime, 0);
    gm().timer(true);
    t.run(1.5);
    // The tolerance allows for about one frame of 1/60 s.
    EXPECT_NEAR(gm().startTime, 1.5, 0.02);
    // Only minutes and seconds are compared, because the hundredths depend on how the frames fall.
    EXPECT_EQ(hud().Txt_Timer->text.substr(0, 7), "00 : 01");
    // The timer is still switched on here; a time scale of 0 alone has to stop it.
    t->time().setTimeScale(0);
    t.run(1);
    EXPECT_NEAR(gm().startTime, 1.5, 0.02);
}

TEST_F(LevelTest, TheCompleteFlagShowsTheCompletePanelAboutTwoSecondsLater) {
    start(3);
    // Written after the load on purpose: the stored level matters when the level is completed, not
    // when it starts.
    t->settings().setInt("LevelsUnlocked", 3);
    GameManager::Level_Complete = true;
    t.frames(1);
    // The frame that sees the flag also lowers it, so one win starts one sequence.
    EXPECT_FALSE(GameManager::Level_Complete);
    EXPECT_TRUE(GameManager::GameOver);
    EXPECT_FALSE(shown("HUD/InGame"));
    t.run(1.9);
    EXPECT_FALSE(shown("HUD/Level_Complete"));
    t.run(0.2);
    EXPECT_TRUE(shown("HUD/Level_Complete"));
    EXPECT_EQ(t->settings().getInt("LevelsUnlocked", 1), 4);
    EXPECT_EQ(countEvent("LevelProgression/Completed/Level3"), 1);
    // The ad line comes later than the panel: it is absent at about 2.1 s and written once by
    // about 2.25 s.
    EXPECT_FALSE(t.log().contains("Level Complete ad"));
    t.run(0.15);
    EXPECT_EQ(t.log().count("Level Complete ad"), 1);
    EXPECT_EQ(t.log().count("Complete adssss"), 0);  // no ad manager in this scene
}

TEST_F(LevelTest, ACallToCompleteEndsPlayAtOnceAndShowsThePanelAfterItsWaitPlusTwoSeconds) {
    start();
    gm().callLevelComplete(1.5f);
    // Checked before any frame has run, so the call itself must end play and hide the HUD. The
    // panel is due at 1.5 + 2 = 3.5 s, between the checks at 3.4 and 3.6 s.
    EXPECT_TRUE(GameManager::GameOver);
    EXPECT_FALSE(shown("HUD/InGame"));
    t.run(3.4);
    EXPECT_FALSE(shown("HUD/Level_Complete"));
    t.run(0.2);
    EXPECT_TRUE(shown("HUD/Level_Complete"));
}

TEST_F(LevelTest, TheCompletePanelCopiesTheRunningTimerAndRatesIt) {
    start();
    gm().timer(true);
    // Sets the clock directly to save a minute of frames. A timer stopped at the win would show 00
    // : 58 on the panel.
    gm().startTime = 58;
    gm().callLevelComplete(0);
    t.run(2.1);
    // The timer kept running through the closing delay: about 60.1 s shown, whole seconds 60.
    EXPECT_EQ(hud().Txt_Level_Timer->text.substr(0, 7), "01 : 00");
    EXPECT_EQ(hud().Txt_Level_Timer->text.substr(hud().Txt_Level_Timer->text.size() - 2), " s");
    // The three-star limit is 60 and counts itself in. The rating uses whole seconds, so about
    // 60.1 s is still 60 and earns the third star.
    EXPECT_TRUE(shown("HUD/Level_Complete/Panel_Anim/Stars/Star1"));
    EXPECT_TRUE(shown("HUD/Level_Complete/Panel_Anim/Stars/Star2"));
    EXPECT_TRUE(shown("HUD/Level_Complete/Panel_Anim/Stars/Star3"));
}

TEST_F(LevelTest, TheFailTextComesFromTheCauseOrTheClassWideCause) {
    struct Case {
        bool byFlag;
        const char* expected;
    };
    for (Case c : {Case{true, "Busted"}, Case{false, "You Are In a Fire"}}) {
        // A new engine for each case, so neither the panel nor the log of the first can satisfy
        // the second.
        test::TestEngine fresh({}, MD_SOURCE_CONTENT);
        fresh->content()->addTemplate("TestMissile", nlohmann::json::parse(R"({"name": "TestMissile"})"));
        fresh.load(levelScene(), "Level-1", 1);
        fresh.frames(1);
        // The flag carries no text, so the cause has to be in place before the next frame handles
        // it. The direct call brings its own.
        if (c.byFlag) {
            GameManager::LevelFailed_Cause = "Busted";
            GameManager::Level_Failed = true;
        } else {
            GameManager::GM->callLevelFail("You Are In a Fire");
        }
        fresh.frames(1);
        auto& ui = *game::UIController::UC;
        EXPECT_EQ(ui.Txt_Level_Failed->text, c.expected);
        EXPECT_TRUE(GameManager::GameOver);
        fresh.run(1.95);
        EXPECT_FALSE(ui.Level_Fail->activeInHierarchy());
        while (!ui.Level_Fail->activeInHierarchy() && fresh->time().time() < 3) fresh.frames(1);
        // The loop gives up at 3 s, so a panel that does not open fails here and does not hang the
        // test. The expected time is the one frame run after the load plus the wait of 2 s.
        EXPECT_NEAR(fresh->time().time(), 2 + 1.0 / 60, 0.02);
        EXPECT_FLOAT_EQ(ui.FadeImage->drawnAlpha(), 1);  // black under the panel
        EXPECT_FALSE(fresh.log().contains("Level Fail ad"));
        fresh.frames(1);  // its wait of 0 s lasts until the next frame
        EXPECT_EQ(fresh.log().count("Level Fail ad"), 1);
    }
}

TEST_F(LevelTest, ALevelStartsWithNoneOfTheFlagsTheLevelBeforeLeftRaised) {
    // As a level's last frames can leave them before the menu loads the next level.
    GameManager::Level_Complete = true;
    // These flags are static and outlive a scene. Raised before start(), they have to be lowered
    // by the load itself.
    GameManager::Level_Failed = true;
    GameManager::GameOver = true;
    GameManager::isInAir = true;
    start();
    // Longer than the 2 s end sequences, so a flag that was left up would have shown its panel by
    // now.
    t.run(3);
    EXPECT_FALSE(shown("HUD/Level_Complete"));
    EXPECT_FALSE(shown("HUD/Level_Fail"));
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_FALSE(GameManager::isInAir);
}

TEST_F(LevelTest, BothFlagsInOneFrameRunBothSequences) {
    start();
    GameManager::Level_Complete = true;
    GameManager::Level_Failed = true;
    t.frames(1);
    EXPECT_EQ(hud().Txt_Level_Failed->text, "");  // the fail sequence ran its first step too
    EXPECT_FALSE(GameManager::Level_Complete);
    EXPECT_FALSE(GameManager::Level_Failed);
    t.run(2.1);
    EXPECT_TRUE(shown("HUD/Level_Complete"));
    EXPECT_TRUE(shown("HUD/Level_Fail"));
    // The complete sequence started first, but its wait of 0 s lasts a frame, so its panel
    // and event come one frame after the fail panel's.
    EXPECT_EQ(countEvent("LevelProgression/Completed/Level1"), 1);
    EXPECT_EQ(countEvent("LevelProgression/Failed/Level1"), 1);
}

TEST_F(LevelTest, TheEndSequencesAndTheBrakesStandStillWhilePaused) {
    start();
    // The starting drag is kept because the brakes add to it: the expected end is this value plus
    // 30, whatever the body began with.
    float drag = object("Car").get<Rigidbody>()->drag();
    gm().FinishLine();
    gm().callLevelComplete(0);
    gm().callLevelFail("x");
    t->time().setTimeScale(0);
    // Five seconds are more than the closing delays and the braking need, so a step that ran on
    // unscaled time would show here.
    t.run(5);
    EXPECT_FALSE(shown("HUD/Level_Complete"));
    EXPECT_FALSE(shown("HUD/Level_Fail"));
    EXPECT_FLOAT_EQ(object("Car").get<Rigidbody>()->drag(), drag);
    t->time().setTimeScale(1);
    t.run(3.1);
    EXPECT_TRUE(shown("HUD/Level_Complete"));
    EXPECT_TRUE(shown("HUD/Level_Fail"));
    EXPECT_FLOAT_EQ(object("Car").get<Rigidbody>()->drag(), drag + 30);
    // More time must not add more drag: the braking ends at + 30.
    t.run(2);
    EXPECT_FLOAT_EQ(object("Car").get<Rigidbody>()->drag(), drag + 30);
}

TEST_F(LevelTest, TheFadesCrossFadeTheFadeImageOverTwoSeconds) {
    start();
    gm().FadeToBlack();
    Image& fade = *hud().FadeImage;
    // The fade starts from clear at the call itself, before a frame has passed. Halfway through
    // its 2 s it is at about 0.5, and the extra 0.05 s further down carry it past its end.
    EXPECT_FLOAT_EQ(fade.drawnAlpha(), 0);
    t.run(1);
    EXPECT_NEAR(fade.drawnAlpha(), 0.5f, 0.05f);
    t.run(1.05);
    EXPECT_FLOAT_EQ(fade.drawnAlpha(), 1);
    gm().FadeFromBlack();
    t.run(2.05);
    EXPECT_FLOAT_EQ(fade.drawnAlpha(), 0);
}

TEST_F(LevelTest, AMissileLeavesFromTheLauncherFiveDegreesBelowTheCarsPitch) {
    start();
    // A pitch other than zero shows that the angle is taken from the car: 10 - 5 = 5 degrees, with
    // the yaw of 30 carried over.
    object("Car").transform().setEulerAngles({10, 30, 0});
    gm().CreateMessile();
    t.frames(1);
    GameObject* missile = t->find("TestMissile(Clone)");
    ASSERT_NE(missile, nullptr);
    Vec3 euler = missile->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 5, 1e-3);
    EXPECT_NEAR(euler.y, 30, 1e-3);
    // An impulse of 50 on 2 kg: 25 m/s along its forward direction.
    Vec3 v = missile->get<Rigidbody>()->velocity();
    EXPECT_NEAR(v.length(), 25, 0.1);
    // The launcher stands at a height of 5 and the car at 2, so this tells the two apart. The
    // margin covers one frame of flight, 25 / 60 or about 0.42 m.
    EXPECT_NEAR(missile->transform().position().y, 5, 0.5);
}

TEST_F(LevelTest, WithoutALaunchPointTheFireKeyWarnsInsteadOfCrashing) {
    // Repeats _go_Rocket1 as null after the scene's own entry, which leaves the level without a
    // launch point.
    start(1, R"(, "_go_Rocket1": null)");
    t->input().queueKey(Key::L, true);
    t.frames(2);
    // At least once and not exactly once, because the key stays down through both frames.
    EXPECT_GE(t.log().count("CreateMessile: the level has no launch point (_go_Rocket1) or no PlayerCar"), 1);
    EXPECT_EQ(t->find("TestMissile(Clone)"), nullptr);
}

TEST_F(LevelTest, TheRespawnPointIsTheStartThenTheLastCheckpointWithTheRollCleared) {
    start();
    auto& car = object("Car");
    auto& respawn = *car.get<game::Car_Position>();
    // Moved away and set in motion, so that coming back to the start at x 1 and z 3 can only be
    // the respawn.
    car.transform().setPosition({50, 0, 0});
    car.get<Rigidbody>()->setVelocity({3, 0, 0});
    hud().btn_Respawn();
    t.frames(1);
    EXPECT_NEAR(car.transform().position().x, 1, 1e-3);
    EXPECT_NEAR(car.transform().position().z, 3, 1e-3);

    respawn.UpdatePosition(&object("Checkpoint"));
    // The checkpoint's yaw of 200 is kept wrapped, 200 - 360 = -160. Its roll of 30 is still
    // stored here and is dropped when the car is put back, as the last angles show.
    EXPECT_NEAR(respawn.CarRotation.y, -160, 1e-3);
    EXPECT_NEAR(respawn.CarRotation.z, 30, 1e-3);
    car.get<Rigidbody>()->setVelocity({3, 0, 0});
    // Held E respawns every frame: the car stays pinned.
    t->input().queueKey(Key::E, true);
    // At 3 m/s a car that was not held would drift about 0.5 m in these ten frames, far outside
    // the tolerance.
    for (int i = 0; i < 10; ++i) {
        t.frames(1);
        EXPECT_NEAR(car.transform().position().x, 10, 1e-3);
        EXPECT_NEAR(car.transform().position().z, 20, 1e-3);
    }
    // Wrapped before comparing, since 200 and -160 are the same heading.
    Vec3 euler = game::Car_Position::WrapAngle(car.transform().eulerAngles());
    EXPECT_NEAR(euler.x, 10, 1e-2);
    EXPECT_NEAR(euler.y, -160, 1e-2);
    EXPECT_NEAR(euler.z, 0, 1e-2);
    EXPECT_NEAR(car.get<Rigidbody>()->velocity().length(), 0, 1e-3);
}

TEST(WrapAngle, BringsEachAngleIntoTheHalfOpenRange) {
    // The range runs from -180, left out, to 180, included: 180 stays, 540 - 360 = 180, and 350
    // becomes -10.
    Vec3 w = game::Car_Position::WrapAngle({350, 180, 540});
    EXPECT_FLOAT_EQ(w.x, -10);
    EXPECT_FLOAT_EQ(w.y, 180);
    EXPECT_FLOAT_EQ(w.z, 180);
    w = game::Car_Position::WrapAngle({-10, 720, 200});
    EXPECT_FLOAT_EQ(w.x, -10);
    EXPECT_FLOAT_EQ(w.y, 0);
    EXPECT_FLOAT_EQ(w.z, -160);
}

TEST_F(LevelTest, CompletingOnlyTheHighestPlayableLevelUnlocksTheNext) {
    struct Case {
        int stored;  // 0: nothing stored (first run)
        int level;
        int after;
    };
    // Winning level 2 again with 3 stored changes nothing, and 11 is the ceiling. With nothing
    // stored the highest level counts as 1, so winning level 1 stores 2.
    for (Case c : {Case{3, 3, 4}, Case{3, 2, 3}, Case{10, 10, 11}, Case{11, 11, 11}, Case{0, 1, 2}}) {
        test::TestEngine fresh({}, MD_SOURCE_CONTENT);
        fresh->content()->addTemplate("TestMissile", nlohmann::json::parse(R"({"name": "TestMissile"})"));
        if (c.stored) fresh->settings().setInt("LevelsUnlocked", c.stored);
        fresh.load(levelScene(), "Level-" + std::to_string(c.level), c.level);
        fresh.frames(1);
        // Called directly, which skips the closing delay of the end sequence and leaves just the
        // unlocking to be tested.
        game::UIController::UC->LevelComplete();
        EXPECT_EQ(fresh->settings().getInt("LevelsUnlocked", 1), c.after) << c.stored << " " << c.level;
    }
}

TEST_F(LevelTest, WithShowAdsOneNoAdLineIsWrittenButTheEventsAreSent) {
    // Has to be stored before the level loads.
    t->settings().setInt("ShowAds", 1);
    start();
    hud()._Btn_Pause();
    hud().LevelComplete();
    hud().LevelFail();
    for (const char* line : {"Pause adssss", "Complete adssss", "Failed adssss"}) EXPECT_FALSE(t.log().contains(line));
    EXPECT_EQ(countEvent("LevelDesignEvents/PauseClicked/Level1"), 1);
    EXPECT_EQ(countEvent("LevelProgression/Completed/Level1"), 1);
    EXPECT_EQ(countEvent("LevelProgression/Failed/Level1"), 1);
}

TEST_F(LevelTest, PauseThenResumeKeepsThePausePanelOneSecondWhilePlayRuns) {
    start();
    gm().timer(true);
    hud()._Btn_Pause();
    EXPECT_EQ(t->time().timeScale(), 0);
    EXPECT_FALSE(gm().startTimer);
    EXPECT_FALSE(shown("HUD/InGame"));
    EXPECT_FALSE(shown("HUD/InGame/Btn_Pause"));
    EXPECT_TRUE(shown("HUD/Level_Pause"));
    t.run(3);  // nothing moves while paused
    hud().Btn_Resume();
    // Play goes on at once while the panel stays for another second; the event is sent when the
    // panel closes, not when the button is pressed.
    EXPECT_EQ(t->time().timeScale(), 1);
    EXPECT_TRUE(gm().startTimer);
    EXPECT_TRUE(shown("HUD/InGame"));
    t.run(0.9);
    EXPECT_TRUE(shown("HUD/Level_Pause"));
    EXPECT_EQ(countEvent("LevelDesignEvents/ResumeClicked/Level1"), 0);
    t.run(0.15);
    EXPECT_FALSE(shown("HUD/Level_Pause"));
    EXPECT_TRUE(shown("HUD/InGame/Btn_Pause"));
    EXPECT_EQ(countEvent("LevelDesignEvents/ResumeClicked/Level1"), 1);
}

TEST_F(LevelTest, NextShowsTheLoadingOverlayForFiveSecondsThenOpensTheLevelSelection) {
    start();
    hud().Btn_Next();
    EXPECT_TRUE(shown("HUD/Level_Load"));
    t.run(4.9);
    EXPECT_EQ(t->activeSceneName(), "Level-1");
    t.run(0.2);
    EXPECT_EQ(t->activeSceneName(), "1-Menu");
    // The menu read "LevelSelect" (and emptied it) and is on its way to the level selection.
    EXPECT_EQ(GameManager::MenuScreen, "");
    EXPECT_TRUE(shown("MenuCanvas/Loading1"));
    // The event was sent in the level but is counted in the menu: the list belongs to the engine,
    // so it outlives the scene change.
    EXPECT_EQ(countEvent("LevelDesignEvents/NextLevelClicked/Level1"), 1);
}

TEST_F(LevelTest, TwoPressesOfSwitchRestoreTheFirstLayoutAndIcon) {
    start();
    // The three control groups and the useTilt flag together, so the second press has to restore
    // the flag along with the buttons.
    auto layout = [&] {
        return std::vector<bool>{
            shown("HUD/InGame/SteeringArrows"),          shown("HUD/InGame/Pedals/RaceBtn"),
            shown("HUD/InGame/Pedals/BreakBtn"),         shown("HUD/InGame/TiltPedals/tiltRaceBtn"),
            shown("HUD/InGame/TiltPedals/tiltBreakBtn"), gm().useTilt};
    };
    auto icon = [&] { return object("HUD/InGame/SwitchButton").get<Image>()->sprite; };
    auto first = layout();
    hud().Switch();
    EXPECT_EQ(layout(), (std::vector<bool>{false, false, false, true, true, true}));
    // The icon shows the layout the next press leads to: the car buttons while tilt is on, and
    // tilt while the buttons are on.
    EXPECT_EQ(icon(), hud().CarButtons);
    hud().Switch();
    EXPECT_EQ(layout(), first);
    EXPECT_EQ(icon(), hud().Tilt);
}

TEST_F(LevelTest, SwitchControlTogglesBetweenTheWheelAndTheArrows) {
    start();
    bool wheel = shown("HUD/InGame/SteeringWheel");
    hud().switchControl();
    // Makes no assumption about which of the two the level starts with. One press swaps them, so
    // the arrows are now shown exactly if the wheel was before.
    EXPECT_NE(shown("HUD/InGame/SteeringWheel"), wheel);
    EXPECT_EQ(shown("HUD/InGame/SteeringArrows"), wheel);
}

TEST_F(LevelTest, TheLevelStartButtonClosesThePanelAndStartsTheGameASecondLater) {
    // Wires the start event to the level's own timer, so a running timer is the sign that the
    // event has fired.
    start(1, R"(, "GameStartEvent": [{"target": "Level", "type": "GameManager", "op": "timer", "arg": true}])");
    EXPECT_TRUE(shown("HUD/Level_Start"));
    hud().Btn_LevelStart();
    t.run(0.9);
    EXPECT_FALSE(gm().startTimer);
    EXPECT_TRUE(shown("HUD/Level_Start"));
    t.run(0.15);
    EXPECT_TRUE(gm().startTimer);
    EXPECT_FALSE(shown("HUD/Level_Start"));
}

TEST_F(LevelTest, FocusMovesAnObjectUnderTheFocusPanelAndRemovingHidesIt) {
    start();
    // The reference is taken first, because the object itself is moved to another parent and its
    // old path no longer leads to it.
    GameObject& timer = object("HUD/InGame/Timer");
    GameManager::ChangeFoucs(&timer);
    EXPECT_TRUE(shown("HUD/FocusPanel"));
    EXPECT_EQ(timer.parent(), &object("HUD/FocusPanel"));
    hud().RemoveFoucus(&timer);
    EXPECT_FALSE(shown("HUD/FocusPanel"));
    EXPECT_FALSE(timer.activeInHierarchy());
}

TEST_F(LevelTest, TheLevelManagerReturnsThePedalsToNeutralAtCreation) {
    auto& cross = pkg::CrossInput::of(t.engine());
    auto source = cross.newSource();
    // Held before the level exists, as a pedal still pressed when the scene changes would be. The
    // input belongs to the engine, so without the reset at creation the car would start under
    // throttle.
    cross.holdAxis("Accelerate", source, 1);
    start();
    EXPECT_EQ(cross.axis("Accelerate"), 0);
}

// ---- Progress scripts, each on its own small scene -------------------------------------------

namespace {

// Builds buttons L1 to L<count>, all unpressable, and an inactive object whose LevelChecker lists
// them by name. Since it starts inactive, a test can choose the moment at which the checker runs.
std::string levelButtons(int count) {
    std::string objects;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) objects += ",";
        objects += R"({"name": "L)" + std::to_string(i) +
                   R"(", "components": [{"type": "RectTransform"}, {"type": "Button", "interactable": false}]})";
    }
    std::string refs;
    for (int i = 1; i <= count; ++i) refs += (i > 1 ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + objects +
           R"(, {"name": "Select", "active": false, "components": [{"type": "LevelChecker", "Levels": [)" + refs +
           "]}]}]}]}";
}

}  // namespace

TEST(LevelChecker, MakesTheButtonsOfTheUnlockedLevelsPressable) {
    struct Case {
        int unlocked;  // 0: nothing stored
        int buttons;
        int pressable;
    };
    // The number stored can be larger than the list: 11 unlocked with 8 buttons makes 8 pressable
    // and must not reach past the end. With nothing stored the first level is still open.
    for (Case c : {Case{4, 10, 4}, Case{11, 11, 11}, Case{11, 8, 8}, Case{0, 10, 1}}) {
        test::TestEngine t;
        if (c.unlocked) t->settings().setInt("LevelsUnlocked", c.unlocked);
        t.load(levelButtons(c.buttons));
        // Activation is what makes the checker read the setting, so the setting is stored before
        // this.
        t->find("Canvas")->findChild("Select")->setActive(true);
        int pressable = 0;
        for (int i = 1; i <= c.buttons; ++i)
            pressable += t->find("Canvas/L" + std::to_string(i))->get<Button>()->interactable;
        EXPECT_EQ(pressable, c.pressable) << c.unlocked << " of " << c.buttons;
        EXPECT_TRUE(t->find("Canvas/L1")->get<Button>()->interactable);
    }
}

TEST_F(LevelTest, StarsFollowTheLimitsWithAtLeastOne) {
    start();
    struct Case {
        int seconds;
        int stars;
    };
    for (Case c : {Case{60, 3}, Case{61, 2}, Case{90, 2}, Case{91, 1}}) {
        GameObject& panel = object("HUD/Level_Complete");
        // The rating is done when the panel is activated, so it has to be hidden first. The stars
        // are switched off too, or those left from the case before would be counted again.
        panel.setActive(false);
        for (const char* s : {"Star1", "Star2", "Star3"})
            object(std::string("HUD/Level_Complete/Panel_Anim/Stars/") + s).setActive(false);
        // Sets intTime, which the rating reads. The extra 0.4 s shows that whole seconds decide:
        // 60.4 s counts as 60 and earns three stars, 61.4 s counts as 61 and earns two.
        gm().FormatTime(static_cast<float>(c.seconds) + 0.4f);
        panel.setActive(true);
        int stars = 0;
        for (const char* s : {"Star1", "Star2", "Star3"})
            stars += object(std::string("HUD/Level_Complete/Panel_Anim/Stars/") + s).activeInHierarchy();
        EXPECT_EQ(stars, c.stars) << c.seconds;
    }
}

TEST(WaitToWin, WinsThreeSecondsAfterActivationUnlessDeactivatedAndWaitsOutAPause) {
    test::TestEngine t;
    t.load(R"({"objects": [{"name": "Root", "children": [
        {"name": "Win", "active": false, "components": [{"type": "WaitToWin"}]}]}]})");
    GameObject& win = *t->find("Root")->findChild("Win");
    win.setActive(true);
    t.run(2);
    // Two seconds before and two after make four, so a wait that went on while the object was
    // inactive would have won by the check.
    win.setActive(false);
    t.run(2);
    EXPECT_FALSE(GameManager::Level_Complete);  // cancelled

    t->time().setTimeScale(0);
    win.setActive(true);
    t.run(5);
    EXPECT_FALSE(GameManager::Level_Complete);  // the pause does not count
    t->time().setTimeScale(1);
    // The second activation waits its full 3 s again: nothing at 2.9 s, won by 3.1 s. The two
    // seconds from the first activation do not count towards it.
    t.run(2.9);
    EXPECT_FALSE(GameManager::Level_Complete);
    t.run(0.2);
    // This scene has no level manager to lower the flag, so it is still up when it is checked.
    EXPECT_TRUE(GameManager::Level_Complete);
}
