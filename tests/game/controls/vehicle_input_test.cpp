// The player's vehicle input on both vehicle packages, in a level with the HUD template: where
// the pedals and the steering come from, air control, the stop at the level's end, the airborne
// flag, one pedal axis for both ways, and the reset key.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "packages/crossinput/cross_input.h"
#include "packages/steering/steering_wheel.h"
#include "packages/vehicle/stunt_detector.h"
#include "packages/vehicle/vehicle.h"
#include "packages/vehicle2/vehicle_controller.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::GameManager;

namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

// The HUD, a level manager, and a floating car (no gravity, no wheels) carrying `car`.
std::string level(const std::string& car) {
    return R"({"objects": [
      {"template": "HUD"},
      {"name": "Car", "tag": "Player", "components": [{"type": "Rigidbody", "useGravity": false, "angularDrag": 0}, )" +
           car + R"(]},
      {"name": "Level", "components": [{"type": "GameManager", "PlayerCar": "Car"}]}]})";
}

const char* kBasicInput = R"({"type": "Vehicle"}, {"type": "BasicInput", "accelAxis": "Accelerate",
    "brakeAxis": "Brake", "steerAxis": "Horizontal", "ebrakeAxis": "Jump"})";

class VehicleInputTest : public ::testing::Test {
protected:
    VehicleInputTest() : t({}, MD_SOURCE_CONTENT) {}

    // The level loaded and, unless told otherwise, started (its level-start event fired).
    void start(const std::string& car = kBasicInput, bool play = true) {
        t.load(level(car), "Level-1", 1);
        if (play) GameManager::GM->fireGameStart();
        t.frames(1, kStep);
    }
    pkg::CrossInput& cross() { return pkg::CrossInput::of(t.engine()); }
    // Holds a virtual axis as an on-screen control does.
    void hold(const char* axis, float value) { cross().holdAxis(axis, cross().newSource(), value); }
    // Keys are read after the frame's physics steps: one frame makes a key count for the next step.
    void key(Key k, bool down) {
        t->input().queueKey(k, down);
        steps(1);
    }
    GameObject& car() { return *t->find("Car"); }
    pkg::Vehicle& vehicle() { return *car().get<pkg::Vehicle>(); }
    game::UIController& hud() { return *game::UIController::UC; }
    void steps(int n) { t.frames(n, kStep); }

    // Shows the HUD's wheel and turns it by a finger dragged round its centre (canvas 190, 170):
    // positive degrees turn it clockwise on the screen, to the right.
    void turnWheel(float degrees) {
        hud().Level_Start->setActive(false);  // it covers the screen until play begins
        // A level starts on the layout last chosen, which may be the wheel already.
        if (!hud().steeringWheel->activeInHierarchy()) hud().switchControl();
        auto at = [](float a) {
            float r = a * 3.14159265f / 180;
            return Vec2{190 + 100 * std::cos(r), 720 - 170 - 100 * std::sin(r)};
        };
        t->input().queueTouch(1, TouchPhase::Began, at(0));
        steps(1);
        float step = degrees > 0 ? 10.0f : -10.0f;
        for (float a = step; std::abs(a) <= std::abs(degrees) + 1e-3f; a += step) {
            t->input().queueTouch(1, TouchPhase::Moved, at(-a));
            steps(1);
        }
    }
    float wheel() { return hud().steeringWheel->get<pkg::SteeringWheel>()->value(); }

    test::TestEngine t;
};

}  // namespace

TEST_F(VehicleInputTest, TheWheelShownSteersAndTheArrowsAreIgnoredWhateverTheTiltSwitch) {
    for (bool tilt : {false, true}) {
        SCOPED_TRACE(tilt);
        start();
        GameManager::GM->useTilt = tilt;
        t->input().setAcceleration({-0.7f, 0, -0.7f});
        hold("Horizontal", -1);
        turnWheel(100);
        ASSERT_NEAR(wheel(), 0.5f, 1e-3);
        steps(1);
        EXPECT_NEAR(vehicle().steer(), 0.5f, 1e-3);
        t->input().queueTouch(1, TouchPhase::Ended, {290, 550});
        steps(1);
    }
}

TEST_F(VehicleInputTest, WithTheWheelHiddenTheTiltSwitchChoosesBetweenTiltAndArrows) {
    struct Case {
        bool useTilt;
        float steerFactor;
        Vec3 lead;  // accelerationDelta, a fixed term
        float steer;
    };
    for (Case c : {Case{true, 1, {}, 0.2f}, Case{true, 0.5f, {0.1f, 0, 0}, 0.6f}, Case{true, 1, {0.1f, 0, 0}, 1},
                   Case{false, 1, {}, -1}}) {
        SCOPED_TRACE(testing::Message() << c.useTilt << " " << c.steerFactor << " " << c.lead.x);
        start(std::string(R"({"type": "Vehicle"}, {"type": "BasicInput", "steerAxis": "Horizontal", "steerFactor": )") +
              std::to_string(c.steerFactor) + R"(, "accelerationDelta": [)" + std::to_string(c.lead.x) + ", 0, 0]}");
        GameManager::GM->useTilt = c.useTilt;
        t->input().setAcceleration({0.2f, 0, -0.98f});
        hold("Horizontal", -1);
        steps(1);
        EXPECT_NEAR(vehicle().steer(), c.steer, 1e-5);  // 0.5 x (0.2 + 0.1 x 10); 1.2 is held at 1 by the vehicle
    }
}

TEST_F(VehicleInputTest, AirborneThePedalsPitchTheCarAboutADegreeAStepAndBothCancel) {
    start();
    GameManager::isInAir = true;
    hold("Accelerate", 1);
    steps(10);
    EXPECT_NEAR(car().transform().eulerAngles().x, 10, 1e-2);
    EXPECT_EQ(vehicle().accel(), 0);  // nothing reaches the pedal inputs in the air
    hold("Brake", 1);
    steps(10);
    EXPECT_NEAR(car().transform().eulerAngles().x, 10, 1e-2);
    EXPECT_EQ(vehicle().brake(), 0);
}

TEST_F(VehicleInputTest, AirborneTheWheelRollsTheCarAboutItsForwardDirection) {
    start();
    turnWheel(-100);
    ASSERT_NEAR(wheel(), -0.5f, 1e-3);
    float steer = vehicle().steer();
    GameManager::isInAir = true;
    steps(4);
    EXPECT_NEAR(car().transform().eulerAngles().z, 2, 1e-2);  // 0.5 degree a step
    EXPECT_EQ(vehicle().steer(), steer);
}

TEST_F(VehicleInputTest, AfterTheLevelEndsNoInputReachesTheVehicleNotEvenAReleasedPedal) {
    start();
    auto source = cross().newSource();
    cross().holdAxis("Accelerate", source, 1);
    steps(1);
    ASSERT_EQ(vehicle().accel(), 1);
    GameManager::GM->callLevelComplete(0);
    cross().releaseAxis("Accelerate", source);
    hold("Horizontal", 1);
    steps(5);
    EXPECT_EQ(vehicle().accel(), 1);
    EXPECT_EQ(vehicle().steer(), 0);
}

TEST_F(VehicleInputTest, InsideTheDesktopEditorTheEnginesAxesDriveAndTheScreensControlsDoNot) {
    for (int code : {platform_code::kEditorMac, platform_code::kEditorWindows}) {
        SCOPED_TRACE(code);
        start();
        t.platform().setPlatformCode(code);
        hold("Accelerate", 1);
        turnWheel(100);
        steps(1);
        EXPECT_EQ(vehicle().accel(), 0);
        EXPECT_EQ(vehicle().steer(), 0);
        key(Key::W, true);
        key(Key::A, true);
        key(Key::Space, true);
        steps(1);
        EXPECT_EQ(vehicle().accel(), 1);
        EXPECT_EQ(vehicle().steer(), -1);
        EXPECT_EQ(vehicle().ebrake(), 1);
        for (Key k : {Key::W, Key::A, Key::Space}) key(k, false);
        t.platform().setPlatformCode(platform_code::kDevice);
    }
}

TEST_F(VehicleInputTest, OnADeviceTheKeyboardStandsInForAnOnScreenControlNobodyHolds) {
    start();
    key(Key::W, true);
    steps(1);
    EXPECT_EQ(vehicle().accel(), 1);
    key(Key::W, false);
    hold("Brake", 1);
    steps(1);
    EXPECT_EQ(vehicle().accel(), 0);
    EXPECT_EQ(vehicle().brake(), 1);
}

namespace {

// A car of the first package on a flat ground, with the stunt detector's airborne rule.
const char* kGroundAndCar = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [60, 1, 60], "components": [{"type": "BoxCollider"}]},
    {"template": "Car", "name": "Car", "position": [0, 0.1, 0], "components": [{"type": "AirborneStuntDetector"}]}]})";

}  // namespace

TEST(AirborneFlag, FollowsTheWheelsOnTheGroundWhileJumpDetectionRuns) {
    test::TestEngine t({}, MD_SOURCE_CONTENT);
    t.load(kGroundAndCar);
    t.run(1.5);  // settles on its springs
    EXPECT_FALSE(GameManager::isInAir);
    GameObject& car = *t->find("Car");
    car.transform().setPosition({0, 8, 0});
    t.run(0.1);
    EXPECT_TRUE(GameManager::isInAir);
    t.run(2);  // down again
    EXPECT_FALSE(GameManager::isInAir);

    car.get<pkg::StuntDetector>()->detectJumps = false;
    car.transform().setPosition({0, 8, 0});
    t.run(0.1);
    EXPECT_FALSE(GameManager::isInAir);  // kept its last value
    GameManager::isInAir = true;
    t.run(2);
    EXPECT_TRUE(GameManager::isInAir);
}

TEST(ContinuousForwardAndReverse, OnePedalAxisBrakesWhileRollingAndReversesFromAStandstill) {
    using P = game::VehicleStandardInput;
    struct Case {
        float forward, reverse, speed;
        float throttle, brake;
    };
    const Case cases[] = {
        {0, 1, 0, -1, 0},      // standing still, pulled back: reverse
        {0, 1, 5, 0, 1},       // rolling forward, pulled back: brake
        {1, 0, 5, 1, 0},       // rolling forward, pushed: drive
        {1, 0, -3, 0, 1},      // rolling backwards, pushed: brake
        {1, 0, 0, 1, 0},       // standing still, pushed: drive
        {0.05f, 0, -3, 0, 0},  // a touch of the pedal is none
        {0, 0.05f, 0, 0, 0},
        {0.5f, 0, 0.1f, 0.5f, 0},  // 0.1 m/s is still standing
        {0, 0.5f, -0.05f, -0.5f, 0},
    };
    for (const Case& c : cases) {
        P::Pedals p = P::continuousPedals(c.forward, c.reverse, c.speed);
        EXPECT_FLOAT_EQ(p.throttle, c.throttle) << c.forward << " " << c.reverse << " " << c.speed;
        EXPECT_FLOAT_EQ(p.brake, c.brake) << c.forward << " " << c.reverse << " " << c.speed;
    }
}

namespace {

const char* kStandardInput = R"({"type": "VehicleController"}, {"type": "VehicleStandardInput"})";

}  // namespace

TEST_F(VehicleInputTest, BeforeTheLevelStartsNoInputReachesEitherVehicleFromAnyDevice) {
    for (const char* which : {kBasicInput, kStandardInput}) {
        SCOPED_TRACE(which);
        start(which, false);
        GameManager::GM->useTilt = true;
        t->input().setAcceleration({0.5f, 0, -0.5f});
        hold("Accelerate", 1);
        hold("Vertical", 1);
        hold("Jump", 1);
        key(Key::W, true);
        key(Key::Return, true);
        turnWheel(100);
        steps(5);
        if (auto* basic = car().get<pkg::Vehicle>()) {
            EXPECT_EQ(basic->accel(), 0);
            EXPECT_EQ(basic->steer(), 0);
            EXPECT_EQ(basic->ebrake(), 0);
        } else {
            auto& standard = *car().get<pkg::VehicleController>();
            EXPECT_EQ(standard.throttleInput(), 0);
            EXPECT_EQ(standard.steerInput(), 0);
            EXPECT_EQ(standard.handbrakeInput(), 0);
        }
        GameManager::GM->fireGameStart();
        steps(1);
        if (auto* basic = car().get<pkg::Vehicle>()) EXPECT_EQ(basic->accel(), 1);
        else EXPECT_EQ(car().get<pkg::VehicleController>()->throttleInput(), 1);
    }
}

TEST_F(VehicleInputTest, StandardInputOnOnePedalAxisReversesFromAStandstill) {
    start(kStandardInput);
    auto& controller = *car().get<pkg::VehicleController>();
    hold("Vertical", -1);
    steps(1);
    EXPECT_EQ(controller.throttleInput(), -1);
    EXPECT_EQ(controller.brakeInput(), 0);
}

TEST_F(VehicleInputTest, StandardInputWithoutOneAxisBrakesAndReversesWithControlHeld) {
    start(R"({"type": "VehicleController"}, {"type": "VehicleStandardInput", "continuousForwardAndReverse": false})");
    auto& controller = *car().get<pkg::VehicleController>();
    hold("Vertical", -1);
    hold("Jump", 0.5f);
    turnWheel(100);
    steps(1);
    EXPECT_EQ(controller.throttleInput(), 0);
    EXPECT_EQ(controller.brakeInput(), 1);
    EXPECT_EQ(controller.handbrakeInput(), 0.5f);
    EXPECT_NEAR(controller.steerInput(), 0.5f, 1e-3);
    for (Key control : {Key::LeftControl, Key::RightControl}) {
        key(control, true);
        steps(1);
        EXPECT_EQ(controller.throttleInput(), -1);
        EXPECT_EQ(controller.brakeInput(), 0);
        key(control, false);
        steps(1);
    }
}

TEST_F(VehicleInputTest, ReturnResetsTheStandardVehicleAtTheNextPhysicsStep) {
    start(kStandardInput);
    car().transform().setEulerAngles({0, 30, 50});
    steps(1);
    key(Key::Return, true);  // read after this frame's physics step
    EXPECT_TRUE(car().get<game::VehicleStandardInput>()->m_doReset);
    EXPECT_NEAR(car().transform().eulerAngles().z, 50, 1e-3);
    steps(1);
    EXPECT_NEAR(car().transform().eulerAngles().z, 0, 1e-3);
    EXPECT_NEAR(car().transform().eulerAngles().y, 30, 1e-3);
    EXPECT_FALSE(car().get<game::VehicleStandardInput>()->m_doReset);
}

// The controls bridge steers from the arrows' axis; LayoutSteering holds that axis from the wheel
// or the tilt in those layouts, and lets go with the arrows, so a bridge-driven car steers in all three.
TEST_F(VehicleInputTest, LayoutSteeringGivesTheBridgeTheWheelAndTheTiltAndLetsTheArrowsBackIn) {
    start(R"({"type": "Vehicle"}, {"type": "MobileInputGet"}, {"type": "LayoutSteering"})");
    t->input().setAcceleration({0.3f, 0, -0.9f});
    turnWheel(100);
    steps(2);
    EXPECT_NEAR(vehicle().steer(), 0.5f, 1e-3) << "the wheel, not the tilt";
    t->input().queueTouch(1, TouchPhase::Ended, {290, 550});
    hud().switchControl();  // the wheel goes: the arrows' layout
    ASSERT_FALSE(hud().steeringWheel->activeInHierarchy());
    GameManager::GM->useTilt = true;
    steps(2);
    EXPECT_NEAR(vehicle().steer(), 0.3f, 1e-3) << "the tilt";
    GameManager::GM->useTilt = false;
    steps(2);
    EXPECT_NEAR(vehicle().steer(), 0, 1e-3) << "let go: nothing holds the axis now";
    hold("Horizontal", -1);
    steps(2);
    EXPECT_NEAR(vehicle().steer(), -1, 1e-3) << "the arrows";
}
