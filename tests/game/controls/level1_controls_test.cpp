// The shipped Level-1 and its HUD: every control layout the HUD offers reaches the player's car
// (the pedals, the arrows, the wheel, and the tilt layout with its own pedals), pressed with a
// finger through the UI's hit test as a timeline presses them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/pointer_driver.h"
#include "app/timeline.h"
#include "game/level/game_manager.h"
#include "packages/steering/steering_wheel.h"
#include "packages/vehicle/vehicle.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

class Level1Controls : public ::testing::Test {
protected:
    Level1Controls() : t({}, MD_SOURCE_CONTENT), fingers(t.engine()) {}

    // The level from its load to play: the car spawned, the narration typed, the start panel
    // closed and the five instruction pages turned.
    void SetUp() override {
        ASSERT_TRUE(t->loadSceneNow("Level-1"));
        ASSERT_EQ(t->activeSceneBuildIndex(), 1);
        t.run(9.0);
        act("click Start");
        for (int page = 0; page < 5; ++page) act("click NextPage");
        t.run(0.5);
        ASSERT_TRUE(t->find("PlayerCar"));
        ASSERT_TRUE(t->find("HUD/InGame")->activeInHierarchy());
    }
    // One timeline line's pointer event, then a frame for the hit test and two more, so that a
    // physics step has passed (frames of 1/60 s, steps of 0.02 s).
    void act(const std::string& line) {
        app::Timeline timeline = app::parseTimeline("0 " + line + "\n", "test");
        ASSERT_TRUE(timeline.error.empty()) << timeline.error;
        ASSERT_EQ(fingers.apply(timeline.events[0]), "");
        for (int i = 0; i < 3; ++i) {
            t.frames(1);
            fingers.afterFrame();
        }
    }
    pkg::Vehicle& car() { return *t->find("PlayerCar")->get<pkg::Vehicle>(); }

    test::TestEngine t;
    app::PointerDriver fingers;
};

}  // namespace

TEST_F(Level1Controls, ThePedalsAndTheArrowsDriveTheCar) {
    act("press RaceBtn");
    EXPECT_EQ(car().accel(), 1);
    act("press LeftBtn");
    EXPECT_EQ(car().steer(), -1);
    act("release LeftBtn");
    act("press RighBtn");
    EXPECT_EQ(car().steer(), 1);
    act("release RighBtn");
    act("release RaceBtn");
    act("press BreakBtn");
    EXPECT_EQ(car().accel(), 0);
    EXPECT_EQ(car().brake(), 1);
}

TEST_F(Level1Controls, TheWheelSteersOnceShown) {
    act("click WheelSwitch");
    ASSERT_TRUE(t->find("HUD/InGame/SteeringWheel"));
    // A finger dragged a quarter turn clockwise round the wheel's centre (190, 170 on the canvas).
    auto at = [](float degrees) {
        float r = degrees * 3.14159265f / 180;
        return Vec2{190 + 100 * std::cos(r), 550 - 100 * std::sin(r)};
    };
    t->input().queueTouch(7, TouchPhase::Began, at(0));
    t.frames(1);
    for (float a = -10; a >= -90; a -= 10) {
        t->input().queueTouch(7, TouchPhase::Moved, at(a));
        t.frames(1);
    }
    t.frames(1);
    EXPECT_NEAR(car().steer(), 90.0f / 200, 1e-3);
}

TEST_F(Level1Controls, ATimelinesDragOfTheWheelsGripSteersTheCar) {
    act("click WheelSwitch");
    // The grip sits at the top of the wheel, 100 units above its centre: dragged 100 to the right
    // it ends 45 degrees clockwise of where it began, a right turn of 45 / 200.
    act("drag SteeringWheel/Grip 100 0 0.5");
    float most = 0;  // the wheel turns back once the finger lifts
    for (int i = 0; i < 40; ++i) {
        t.frames(1);
        fingers.afterFrame();
        most = std::max(most, car().steer());
    }
    EXPECT_NEAR(most, 45.0f / 200, 0.01);
    EXPECT_FALSE(t->find("HUD/InGame/SteeringWheel")->get<pkg::SteeringWheel>()->held()) << "the finger lifted";
}

TEST_F(Level1Controls, TheTiltLayoutHasItsOwnPedalsAndSteersByTheDevicesTilt) {
    act("click SwitchButton");
    ASSERT_TRUE(game::GameManager::GM->useTilt);
    EXPECT_EQ(t->find("HUD/InGame/SteeringArrows"), nullptr);
    act("press tiltRaceBtn");
    EXPECT_EQ(car().accel(), 1);
    t->input().setAcceleration({0.3f, 0, -0.95f});
    t.frames(3);  // held still for more than one physics step: no lead from the change
    EXPECT_NEAR(car().steer(), 0.3f, 1e-5);
    act("release tiltRaceBtn");
    act("press tiltBreakBtn");
    EXPECT_EQ(car().accel(), 0);
    EXPECT_EQ(car().brake(), 1);
}
