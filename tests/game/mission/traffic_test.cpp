// The traffic spawner and the timed props in small scenes: vehicle templates with their own
// placement, a spawner that is switched off and on, and props that switch, hide themselves and
// win the level (or not, once it is over).
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/content_library.h"
#include "game/level/game_manager.h"
#include "game/mission/auto_object.h"
#include "game/mission/car_spawner.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::GameManager;

namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary, so 8 s is a whole number of frames

struct Release {
    double at;  // scaled seconds since the scene loaded
    std::string name;
    Vec3 position;
};

// Loads a scene with one spawner and notes every other root object that turns up, with its time
// and place. The notes depend on new objects joining the end of the root list and on none leaving
// it during a test.
class CarSpawnerTest : public ::testing::Test {
protected:
    // The templates stand at x = 0, 10 and 20 with z = 5 and a 90 degree turn, so a release's
    // position shows which template it came from and that its own placement was used.
    CarSpawnerTest() {
        const char* names[] = {"Sedan", "Bus", "Van"};
        for (int i = 0; i < 3; ++i)
            t->content()->addTemplate(
                names[i], nlohmann::json::parse(R"({"name": ")" + std::string(names[i]) + R"(", "position": [)" +
                                                std::to_string(i * 10) + R"(, 0, 5], "euler": [0, 90, 0]})"));
    }

    // The fields are pasted straight after the component's type, so the text must be empty or
    // begin with a comma. Collecting here catches the first vehicle, which is released during the
    // load at time 0, before any frame has run.
    void load(const std::string& spawnerFields) {
        t.load(R"({"objects": [{"name": "Spawner", "components": [{"type": "CarSpawner")" + spawnerFields + "}]}]}");
        collect();
    }

    // Runs frame by frame and notes every vehicle that appeared, with the time it appeared.
    void run(double seconds) {
        // Rounding gives the exact count for whole seconds: 8 s is 512 frames, 24 s is 1536.
        long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            t.frames(1, kFrame);
            // Collecting after each frame stamps a vehicle with the time of the frame it appeared
            // in; one pass at the end would give them all the final time.
            collect();
        }
    }

    void collect() {
        for (size_t i = seen_; i < t->roots().size(); ++i) {
            GameObject& o = *t->roots()[i];
            // The spawner is a root object too, and must not count as a release.
            if (o.name() != "Spawner") releases.push_back({t->time().time(), o.name(), o.transform().position()});
        }
        seen_ = t->roots().size();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& r : releases) out.push_back(r.name);
        return out;
    }

    test::TestEngine t;
    std::vector<Release> releases;

private:
    // How many root objects have been looked at already; collect() starts from here, so no vehicle
    // is noted twice.
    size_t seen_ = 0;
};

}  // namespace

TEST_F(CarSpawnerTest, ReleasesTheTemplatesInTurnEveryEightSecondsAtTheirOwnPlacement) {
    load(R"(, "Cars": ["Sedan", "Bus", "Van"])");
    // Both ends count: releases fall at 0, 8, 16 and 24 s, so three periods give four vehicles.
    run(24);
    ASSERT_EQ(names(), (std::vector<std::string>{"Sedan(Clone)", "Bus(Clone)", "Van(Clone)", "Sedan(Clone)"}));
    for (size_t i = 0; i < releases.size(); ++i) {
        EXPECT_NEAR(releases[i].at, 8.0 * static_cast<double>(i), 1e-9) << i;
        // The fourth release has i = 3, and 3 % 3 = 0 brings it back to the Sedan's x of 0.
        EXPECT_FLOAT_EQ(releases[i].position.x, static_cast<float>((i % 3) * 10)) << i;
        EXPECT_FLOAT_EQ(releases[i].position.z, 5) << i;
    }
    EXPECT_NEAR(t->find("Bus(Clone)")->transform().eulerAngles().y, 90, 1e-3);
    // The index names the next vehicle to release: after Sedan, Bus, Van and Sedan again it stands
    // at 1, the Bus.
    EXPECT_EQ(t->find("Spawner")->get<game::CarSpawner>()->currentIndex, 1);
}

TEST_F(CarSpawnerTest, SwitchedOffItStopsAndSwitchedOnItReleasesAtOnceFromWhereItWas) {
    load(R"(, "Cars": ["Sedan", "Bus", "Van"], "currentIndex": 2)");
    GameObject& spawner = *t->find("Spawner");
    run(10);  // Van at 0 s, Sedan at 8 s
    spawner.setActive(false);
    // Game time goes on to 30 s while the spawner is off, so the releases otherwise due at 16 and
    // 24 s would show here.
    run(20);
    EXPECT_EQ(names(), (std::vector<std::string>{"Van(Clone)", "Sedan(Clone)"}));
    spawner.setActive(true);
    // No frame runs after the switch: the release happens inside setActive(), so it has to be
    // collected by hand and carries the time 30 s.
    collect();
    ASSERT_EQ(releases.size(), 3u);
    EXPECT_EQ(releases[2].name, "Bus(Clone)");
    EXPECT_NEAR(releases[2].at, 30, 1e-9);
    // The eight seconds count anew from the switching on, 30 + 8 = 38 s; the old rhythm of 0, 8,
    // 16 would have given 32 s.
    run(8);
    ASSERT_EQ(releases.size(), 4u);
    EXPECT_EQ(releases[3].name, "Van(Clone)");
    EXPECT_NEAR(releases[3].at, 38, 1e-9);
    // The copies stay: the spawner never removes them.
    EXPECT_EQ(t->roots().size(), 5u);
}

TEST_F(CarSpawnerTest, TheCycleStandsStillWhileTheGameIsFrozen) {
    load(R"(, "Cars": ["Sedan"])");
    // Time is stopped only after the load, so the release at time 0 is already noted and is the
    // one expected below.
    t->time().setTimeScale(0);
    run(20);
    EXPECT_EQ(releases.size(), 1u);
    t->time().setTimeScale(1);
    run(8);
    EXPECT_EQ(releases.size(), 2u);
}

TEST(CarSpawnerContent, ASpawnerWithoutVehiclesOrWithAnIndexOutsideItsListIsRefused) {
    struct Case {
        const char* fields;
        const char* message;
    };
    // An absent list counts as an empty one. With a single entry the only valid index is 0, so 1
    // and -1 are the nearest values on either side.
    const Case cases[] = {
        {R"(, "Cars": [])", "object \"Spawner\": CarSpawner: Cars needs at least one vehicle template"},
        {"", "object \"Spawner\": CarSpawner: Cars needs at least one vehicle template"},
        {R"(, "Cars": ["Sedan"], "currentIndex": 1)",
         "object \"Spawner\": CarSpawner: currentIndex 1 lies outside Cars (1 entries)"},
        {R"(, "Cars": ["Sedan"], "currentIndex": -1)",
         "object \"Spawner\": CarSpawner: currentIndex -1 lies outside Cars (1 entries)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new engine for each case keeps the error list to that case, so exactly one error can
        // be expected.
        test::TestEngine t;
        t->content()->addTemplate("Sedan", nlohmann::json::parse(R"({"name": "Sedan"})"));
        std::string scene = R"({"objects": [{"name": "Spawner", "components": [{"type": "CarSpawner")" +
                            std::string(c.fields) + "}]}]}";
        EXPECT_FALSE(t->loadSceneFromJson("Level-1", nlohmann::json::parse(scene), 1));
        ASSERT_EQ(t->contentErrors().size(), 1u);
        EXPECT_EQ(t->contentErrors()[0].message, c.message);
        // A refused object is not left behind half built in the scene.
        EXPECT_EQ(t->find("Spawner"), nullptr);
    }
}

TEST(CarSpawnerCode, ASpawnerBuiltInCodeWithNoVehiclesOnlyWarns) {
    test::TestEngine t;
    GameObject& o = t->createObject("Spawner");
    o.addComponent<game::CarSpawner>();
    // Nine seconds go past one full period, so a release at the start or at 8 s would show as a
    // second root object.
    t.run(9);
    EXPECT_EQ(t->roots().size(), 1u);
    EXPECT_TRUE(t.log().contains("CarSpawner on Spawner: Cars needs at least one vehicle template"));
}

namespace {

// A level (HUD and level manager) with a prop "Prop" that starts hidden, so the test decides
// when it is enabled, and the two objects it switches.
class AutoObjectTest : public ::testing::Test {
protected:
    AutoObjectTest() : t({}, MD_SOURCE_CONTENT) {}

    // The extra fields follow "Object" inside the prop's component, so they begin with a comma.
    // The two flags set whether the smoke and the barrier are shown before the prop acts.
    void load(const std::string& fields, bool smokeShown = true, bool objectShown = true) {
        auto shown = [](bool on) { return on ? "true" : "false"; };
        t.load(std::string(R"({"objects": [{"template": "HUD"},
            {"name": "Level", "components": [{"type": "GameManager"}]},
            {"name": "Smoke", "active": )") +
                   shown(smokeShown) + R"(}, {"name": "Barrier", "active": )" + shown(objectShown) + R"(},
            {"name": "Prop", "active": false, "components": [{"type": "AutoObject", "Smoke": "Smoke", "Object": "Barrier")" +
                   fields + "}]}]}",
               "Level-1", 1);
        // This frame passes with the prop still hidden, so the delays in the tests count from
        // enableProp() and not from the load.
        t.frames(1, kFrame);
    }
    GameObject& object(const std::string& path) { return t.object(path); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    void enableProp() { object("Prop").setActive(true); }

    test::TestEngine t;
};

}  // namespace

TEST_F(AutoObjectTest, AfterItsTimeBothFlagsClearSwitchOffAndEitherFlagSwitchesOn) {
    struct Case {
        const char* flags;
        bool startShown;
        bool endShown;
    };
    // The objects start in the opposite state to the expected one, so the switch always shows as a
    // change.
    const Case cases[] = {
        {R"(, "Active": false, "DeActivate": false)", true, false},
        {R"(, "Active": true, "DeActivate": false)", false, true},
        {R"(, "Active": false, "DeActivate": true)", false, true},
        {R"(, "Active": true, "DeActivate": true)", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        load(R"(, "Time": 2)" + std::string(c.flags), c.startShown, c.startShown);
        enableProp();
        // Two seconds are 128 frames. After 127 nothing may have changed; the single frame below
        // completes the delay.
        t.run(2 - kFrame, kFrame);
        EXPECT_EQ(shown("Smoke"), c.startShown);
        EXPECT_EQ(shown("Barrier"), c.startShown);
        t.frames(1, kFrame);
        EXPECT_EQ(shown("Smoke"), c.endShown);
        EXPECT_EQ(shown("Barrier"), c.endShown);
        EXPECT_TRUE(shown("Prop"));  // Deactivate_This is not set
    }
}

TEST_F(AutoObjectTest, EmptySlotsAreSkippedAndDeactivateThisHidesTheProp) {
    // The scene is written out here because load() fills both slots, and this test needs them
    // absent.
    t.load(R"({"objects": [{"name": "Prop", "active": false,
        "components": [{"type": "AutoObject", "Time": 1, "Active": true, "Deactivate_This": true}]}]})");
    enableProp();
    t.run(1, kFrame);
    EXPECT_FALSE(shown("Prop"));
    EXPECT_TRUE(t.log().messages(LogLevel::Warning).empty());
}

TEST_F(AutoObjectTest, TheWinStepCompletesTheLevelAfterItsOwnDelay) {
    load(R"(, "Time": 1, "Active": true, "Check_Win": true, "Time_ToWin": 3)");
    enableProp();
    // The win delay counts from the enabling, side by side with "Time": it ends at 3 s, not at 1 +
    // 3 = 4 s.
    t.run(3 - kFrame, kFrame);
    EXPECT_FALSE(GameManager::GameOver);
    t.frames(1, kFrame);  // the flag is raised; the level manager picks it up a frame later
    t.frames(1, kFrame);
    EXPECT_TRUE(GameManager::GameOver);
    t.run(2.1, kFrame);
    EXPECT_TRUE(shown("HUD/Level_Complete"));
}

TEST_F(AutoObjectTest, AWinDueAfterTheLevelFailedIsNotRequested) {
    load(R"(, "Check_Win": true, "Time_ToWin": 3)");
    enableProp();
    t.run(1, kFrame);
    GameManager::GM->callLevelFail("Crashed");
    t.run(2, kFrame);  // the win delay ends now
    // GameOver would not tell a win from a loss, since a failed level raises it as well;
    // Level_Complete stands for the win alone.
    EXPECT_FALSE(GameManager::Level_Complete);
    t.run(3, kFrame);
    EXPECT_TRUE(shown("HUD/Level_Fail"));
    EXPECT_FALSE(shown("HUD/Level_Complete"));
}

TEST_F(AutoObjectTest, HidingItselfBeforeTheWinDelayEndsMeansItNeverWins) {
    load(R"(, "Time": 1, "Deactivate_This": true, "Check_Win": true, "Time_ToWin": 2)");
    enableProp();
    // The prop hides at 1 s, one second before the win is due. Running to 5 s leaves three more
    // seconds in which a late win would show.
    t.run(5, kFrame);
    EXPECT_FALSE(shown("Prop"));
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_FALSE(shown("HUD/Level_Complete"));
}
