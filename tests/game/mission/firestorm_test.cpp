// The shipped Level-3 as the player drives it: the fire truck on the second vehicle package takes
// its pedals from the HUD's pedals (one axis, both ways) and its steering from the HUD's wheel,
// which the steering keys turn too, whatever layout the player chose elsewhere; what the gamepad's
// right shoulder sends while it sprays never resets the truck; nothing reaches the truck or its
// cannon before the level starts; a fire put out leaves the radar and counts on the score.
#include <gtest/gtest.h>

#include <cmath>

#include "app/device_input.h"
#include "engine/settings/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/controls/radar.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level/control_layout.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "game/mission/fire_collision.h"
#include "packages/steering/steering_wheel.h"
#include "packages/vehicle/vehicle.h"
#include "packages/vehicle/water_turret.h"
#include "packages/vehicle2/vehicle_controller.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::GameManager;

namespace {

class Firestorm : public ::testing::Test {
protected:
    Firestorm() : t({}, MD_SOURCE_CONTENT) {}

    // The level loaded with the truck spawned, the briefing put away; `play` fires the level start.
    // The player's stored layout is the arrows: the level must show its wheel anyway.
    void load(bool play) {
        game::storeControlScheme(t->settings(), game::ControlScheme::Buttons);
        ASSERT_TRUE(t->loadSceneNow("Level-3"));
        t.run(0.8);
        t->find("Briefing")->setActive(false);
        if (play) GameManager::GM->fireGameStart();
        t.frames(1);
    }
    GameObject& truck() { return *t->find("FireTruck"); }
    pkg::VehicleController& controller() { return *truck().get<pkg::VehicleController>(); }
    pkg::WaterTurret& turret() { return *t->find("FireTruck/Turret")->get<pkg::WaterTurret>(); }
    GameObject& hudObject(const char* path) { return t.object(std::string("HUD/InGame/") + path); }
    Vec2 centreOf(GameObject& o) { return UiSystem::of(t.engine())->screenRect(o)->center(); }
    // A touch or key counts from the frame after it (after a physics step: 50 a second, 60 frames).
    void touch(int id, TouchPhase phase, Vec2 at) {
        t->input().queueTouch(id, phase, at);
        t.frames(3);
    }
    void key(Key k, bool down) {
        t->input().queueKey(k, down);
        t.frames(3);
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(Firestorm, TheTruckDrivesFromTheHudsPedalsAndWheelAndTheKeysTurnTheWheel) {
    load(true);
    ASSERT_TRUE(truck().get<game::VehicleStandardInput>());
    EXPECT_FALSE(truck().get<pkg::Vehicle>()) << "the second package's truck, not the first's";
    EXPECT_TRUE(hudObject("SteeringWheel").activeInHierarchy()) << "the wheel, over the stored arrows";
    EXPECT_FALSE(hudObject("SteeringArrows").activeInHierarchy());
    EXPECT_FALSE(hudObject("SwitchButton").activeInHierarchy());
    EXPECT_FALSE(hudObject("WheelSwitch").activeInHierarchy());

    // The accelerate pedal drives; the brake pedal brakes while rolling and reverses once stopped.
    const Vec2 race = centreOf(hudObject("Pedals/RaceBtn"));
    touch(1, TouchPhase::Began, race);
    t.run(1.5);
    EXPECT_EQ(controller().throttleInput(), 1);
    EXPECT_GT(controller().forwardSpeed(), 2);
    touch(1, TouchPhase::Ended, race);
    const Vec2 brake = centreOf(hudObject("Pedals/BreakBtn"));
    touch(1, TouchPhase::Began, brake);
    EXPECT_EQ(controller().throttleInput(), 0);
    EXPECT_EQ(controller().brakeInput(), 1);
    t.run(3);
    EXPECT_EQ(controller().throttleInput(), -1) << "standing, the brake pedal reverses";
    EXPECT_LT(controller().forwardSpeed(), -0.5f);
    touch(1, TouchPhase::Ended, brake);

    // A finger turning the wheel a quarter round to the right steers right.
    GameObject& wheelObject = hudObject("SteeringWheel");
    auto& wheel = *wheelObject.get<pkg::SteeringWheel>();
    const Vec2 hub = centreOf(wheelObject);
    auto rim = [&](float degrees) {
        const float r = degrees * 3.14159265f / 180;
        return Vec2{hub.x + 80 * std::cos(r), hub.y - 80 * std::sin(r)};
    };
    touch(2, TouchPhase::Began, rim(90));
    for (float a = 80; a >= 0; a -= 10) touch(2, TouchPhase::Moved, rim(a));
    EXPECT_NEAR(wheel.value(), 90 / wheel.maxAngle, 0.01f);
    EXPECT_NEAR(controller().steerInput(), wheel.value(), 1e-4f);
    touch(2, TouchPhase::Ended, rim(0));
    t.run(1);
    EXPECT_EQ(controller().steerInput(), 0) << "let go, the wheel comes back";

    // A steering key turns the wheel, which steers; let go, both come back.
    key(Key::A, true);
    t.run(0.5);
    EXPECT_LT(wheel.value(), -0.9f);
    EXPECT_NEAR(controller().steerInput(), wheel.value(), 1e-4f);
    key(Key::A, false);
    t.run(1);
    EXPECT_EQ(controller().steerInput(), 0);
}

TEST_F(Firestorm, SprayingWithTheRightShoulderNeverResetsTheTruckAndRSetsItUpright) {
    load(true);
    app::GamepadControls pad(t.engine());
    GamepadState state;
    state.connected = true;
    // Lying on its side: the reset would set it upright.
    truck().transform().setPosition(truck().transform().position() + Vec3{0, 1.3f, 0});
    truck().transform().setEulerAngles({0, 0, 90});
    state.buttons[static_cast<size_t>(GamepadButton::RightShoulder)] = true;  // Return and "Spray"
    for (int frame = 0; frame < 10; ++frame) {
        pad.apply(state);
        t.frames(1);
        ASSERT_FALSE(truck().get<game::VehicleStandardInput>()->m_doReset) << "frame " << frame;
    }
    EXPECT_TRUE(turret().spraying());
    EXPECT_GT(std::abs(truck().transform().up().x), 0.9f) << "still on its side";
    state.buttons[static_cast<size_t>(GamepadButton::RightShoulder)] = false;
    pad.apply(state);
    key(Key::R, true);
    EXPECT_GT(truck().transform().up().y, 0.99f) << "upright";
}

TEST_F(Firestorm, BeforeTheStartNeitherTheTruckNorItsCannonTakesThePlayersInput) {
    load(false);
    const Vec2 race = centreOf(hudObject("Pedals/RaceBtn"));
    touch(1, TouchPhase::Began, race);
    key(Key::F, true);
    key(Key::D, true);
    t.run(1);
    EXPECT_EQ(controller().throttleInput(), 0);
    EXPECT_EQ(controller().steerInput(), 0);
    EXPECT_FALSE(turret().spraying());
    EXPECT_NEAR(controller().forwardSpeed(), 0, 0.05f);
    GameManager::GM->fireGameStart();
    t.frames(2);
    EXPECT_EQ(controller().throttleInput(), 1) << "held through the start, the pedal drives from then on";
    EXPECT_TRUE(turret().spraying());
}

TEST_F(Firestorm, AFirePutOutLeavesTheRadarAndTheScoreCountsItOutOfFive) {
    load(true);
    auto& radar = *t->find("FireTruck/RadarCentre")->get<game::Radar>();
    ASSERT_EQ(radar.trackedObjects.size(), 5u);
    t->find("Fire2")->get<game::FireCollision>()->Dead();
    t.run(2.5);  // its report comes 2 s after it goes out
    EXPECT_EQ(radar.trackedObjects.size(), 4u);
    for (const auto& tracked : radar.trackedObjects) EXPECT_NE(tracked->name(), "Fire2");
    EXPECT_EQ(radar.radarObjects.size(), 4u) << "its markers went with it";
    EXPECT_EQ(game::UIController::UC->Txt_Score->text, "1 / 5");
}
