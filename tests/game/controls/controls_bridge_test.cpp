// The controls bridge: the scene's MobileInput holder with its setters, keyboard poll and screen
// orientation, the bridge that feeds the vehicle from it and from the tilt, the chase camera's
// look axes, the free-moving Player, and hiding the HUD for screenshots.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas_group.h"
#include "game/controls/mobile_input.h"
#include "packages/crossinput/cross_input.h"
#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/vehicle.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::MobileInput;

namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

class BridgeTest : public ::testing::Test {
protected:
    // The holder on its own object, and a floating car (no wheels, so always in the air, where
    // the vehicle turns its body by its rotation inputs: 1 rad/s^2 each at full input).
    void start(const std::string& holder = "{\"type\": \"MobileInput\"}", const std::string& bridge = "") {
        t.load(R"({"objects": [
          {"name": "Controls", "components": [)" +
               holder + R"(]},
          {"name": "Car", "components": [{"type": "Rigidbody", "useGravity": false, "angularDrag": 0},
            {"type": "Vehicle", "airRotation": [1, 1, 1]}, {"type": "MobileInputGet")" +
               bridge + "}]}]}");
        steps(1);
    }
    void steps(int n) { t.frames(n, kStep); }
    void key(Key k, bool down) {
        t->input().queueKey(k, down);
        steps(1);
    }
    MobileInput& holder() { return *t->find("Controls")->get<MobileInput>(); }
    pkg::Vehicle& vehicle() { return *t->find("Car")->get<pkg::Vehicle>(); }
    // The car's rotation inputs (pitch, yaw, roll) as the last step turned its body by them.
    Vec3 rotationInputs() {
        GameObject& car = *t->find("Car");
        Vec3 before = car.get<Rigidbody>()->angularVelocity();
        steps(1);
        Vec3 w = (car.get<Rigidbody>()->angularVelocity() - before) * (1 / kStep);
        return {dot(w, car.transform().right()), dot(w, car.transform().up()), dot(w, car.transform().forward())};
    }

    test::TestEngine t;
};

}  // namespace

TEST_F(BridgeTest, TheSettersKeepTheirValuesInRange) {
    start(R"({"type": "MobileInput", "UseKeys": false})");
    MobileInput& m = holder();
    m.SetAccel(1.7f);
    m.SetBrake(-2);
    m.SetSteer(-3);
    m.SetEbrake(-0.5f);
    m.SetBoost(true);
    EXPECT_EQ(m.accel, 1);
    EXPECT_EQ(m.brake, 0);
    EXPECT_EQ(m.steer, -1);
    EXPECT_EQ(m.ebrake, 0);
    EXPECT_TRUE(m.boost);
    m.SetSteer(0.25f);
    EXPECT_EQ(m.steer, 0.25f);
}

// Keys and the HUD's pedals drive together: a key only writes while it is held and when it goes up.
TEST_F(BridgeTest, WithKeysOnAKeyHoldsItsPedalAndLetsGoOnReleaseAndButtonsValuesStandBetween) {
    start();
    holder().SetAccel(1);
    holder().SetBrake(0.5f);
    steps(3);
    EXPECT_EQ(holder().accel, 1) << "no key touched: the button's pedal stands";
    EXPECT_EQ(holder().brake, 0.5f);
    key(Key::S, true);
    EXPECT_EQ(holder().brake, 1);
    holder().SetBrake(0);  // a button let go while S is held: the key still holds the pedal
    steps(1);
    EXPECT_EQ(holder().brake, 1);
    key(Key::S, false);
    EXPECT_EQ(holder().brake, 0);
    EXPECT_EQ(holder().accel, 1);
    key(Key::W, true);
    key(Key::W, false);
    EXPECT_EQ(holder().accel, 0) << "releasing W lets go of the pedal whoever pressed it";

    start(R"({"type": "MobileInput", "UseKeys": false})");
    holder().SetAccel(1);
    key(Key::S, true);
    key(Key::W, false);
    steps(3);
    EXPECT_EQ(holder().accel, 1);
    EXPECT_EQ(holder().brake, 0);  // S is held, but nobody polls it
}

TEST_F(BridgeTest, TheScreenOrientationAllowsTheRotationsThatGoWithIt) {
    using O = ScreenOrientation;
    struct Case {
        const char* name;
        O orientation;
        bool portrait, upsideDown, right, left;
    };
    for (Case c : {Case{"AutoRotation", O::AutoRotation, true, true, true, true},
                   Case{"Portrait", O::Portrait, true, false, false, false},
                   Case{"PortraitUpsideDown", O::PortraitUpsideDown, false, true, false, false},
                   Case{"LandscapeLeft", O::LandscapeLeft, false, false, true, true},
                   Case{"LandscapeRight", O::LandscapeRight, false, false, true, false}}) {
        SCOPED_TRACE(c.name);
        start(std::string(R"({"type": "MobileInput", "screenRot": ")") + c.name + "\"}");
        AutoRotation a = t.platform().autoRotation();
        EXPECT_EQ(a.portrait, c.portrait);
        EXPECT_EQ(a.portraitUpsideDown, c.upsideDown);
        EXPECT_EQ(a.landscapeRight, c.right);
        EXPECT_EQ(a.landscapeLeft, c.left);
        EXPECT_EQ(t.platform().orientation(), c.orientation);
    }
}

TEST_F(BridgeTest, TheBridgeHandsOverTheHoldersPedalsAndSteersByTheArrowsAxis) {
    start(R"({"type": "MobileInput", "UseKeys": false})");
    holder().SetAccel(0.7f);
    holder().SetBrake(0.2f);
    holder().SetEbrake(1);
    holder().SetBoost(true);
    holder().SetSteer(1);  // kept, but not what steers
    pkg::CrossInput& cross = pkg::CrossInput::of(t.engine());
    cross.holdAxis("Horizontal", cross.newSource(), -0.5f);
    t->input().setAcceleration({0.3f, 0, -0.8f});
    steps(1);
    EXPECT_FLOAT_EQ(vehicle().accel(), 0.7f);
    EXPECT_FLOAT_EQ(vehicle().brake(), 0.2f);
    EXPECT_FLOAT_EQ(vehicle().ebrake(), 1);
    EXPECT_TRUE(vehicle().boost());
    EXPECT_FLOAT_EQ(vehicle().steer(), -0.5f);
    // Yaw and pitch follow the tilt also when the arrows steer: yaw a.x, pitch -a.z.
    Vec3 r = rotationInputs();
    EXPECT_NEAR(r.x, 0.8f, 1e-3);
    EXPECT_NEAR(r.y, 0.3f, 1e-3);
    EXPECT_NEAR(r.z, 0, 1e-3);
}

TEST_F(BridgeTest, TiltSteeringLeadsByHowFastTheDeviceIsTilted) {
    struct Case {
        float from, to, steerFactor, steer;
    };
    // Held still at 0.2: 0.2. Reached from 0.1 in one step: 0.2 + 0.1 x 10 = 1.2, which the
    // vehicle holds at 1; at half gain it shows whole, 0.6.
    for (Case c : {Case{0.2f, 0.2f, 1, 0.2f}, Case{0.1f, 0.2f, 1, 1}, Case{0.1f, 0.2f, 0.5f, 0.6f}}) {
        start(R"({"type": "MobileInput"})", R"(, "use_accel": true, "steerFactor": )" + std::to_string(c.steerFactor));
        t->input().setAcceleration({c.from, 0, -0.9f});
        steps(1);
        t->input().setAcceleration({c.to, 0, -0.9f});
        steps(1);
        EXPECT_NEAR(vehicle().steer(), c.steer, 1e-5) << c.from << " " << c.to << " " << c.steerFactor;
    }
}

TEST_F(BridgeTest, TheFirstTiltStepSeesTheWholeReadingAsAChange) {
    t.load(R"({"objects": [{"name": "Controls", "components": [{"type": "MobileInput"}]},
        {"name": "Car", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "Vehicle"},
          {"type": "MobileInputGet", "use_accel": true, "deltaFactor": 2}]}]})");
    t->input().setAcceleration({0.1f, 0, -0.9f});
    steps(1);
    EXPECT_NEAR(vehicle().steer(), 0.1f + 0.1f * 2, 1e-5);
}

TEST_F(BridgeTest, WithoutAHolderTheBridgeLeavesTheVehicleAlone) {
    t.load(
        R"({"objects": [{"name": "Car", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "Vehicle"},
        {"type": "MobileInputGet"}]}]})");
    vehicle().setAccel(0.4f);
    pkg::CrossInput& cross = pkg::CrossInput::of(t.engine());
    cross.holdAxis("Horizontal", cross.newSource(), 1);
    steps(3);
    EXPECT_FLOAT_EQ(vehicle().accel(), 0.4f);
    EXPECT_EQ(vehicle().steer(), 0);
}

TEST(BasicCameraInput, FeedsTheChaseCamerasLookFromTwoAxesWhenBothAreNamed) {
    struct Case {
        const char* y;
        float lookX, lookY;
    };
    for (Case c : {Case{"LookUp", 0.5f, -1}, Case{"", 0, 0}}) {
        test::TestEngine t;
        t.load(std::string(R"({"objects": [{"name": "Cam", "components": [{"type": "ChaseCamera"},
            {"type": "BasicCameraInput", "xInputAxis": "LookAround", "yInputAxis": ")") +
               c.y + "\"}]}]}");
        pkg::CrossInput& cross = pkg::CrossInput::of(t.engine());
        cross.holdAxis("LookAround", cross.newSource(), 0.5f);
        cross.holdAxis("LookUp", cross.newSource(), -1);
        t.frames(2, kStep);
        auto& cam = *t->find("Cam")->get<pkg::ChaseCamera>();
        EXPECT_EQ(cam.lookX(), c.lookX);
        EXPECT_EQ(cam.lookY(), c.lookY);
    }
}

TEST(FreeMover, TurnsAndMovesByTheEnginesOwnAxes) {
    test::TestEngine t;
    t.load(R"({"objects": [{"name": "Spectator", "components": [{"type": "Player", "movementSpeed": 5}]}]})");
    Transform& tr = t->find("Spectator")->transform();
    t->input().queueKey(Key::D, true);  // held from the next frame's input on
    t.frames(6, 0.25f);                 // 1.5 s at 60 degrees a second
    EXPECT_NEAR(tr.eulerAngles().y, 90, 1e-3);
    t->input().queueKey(Key::D, false);
    t->input().queueKey(Key::W, true);
    t.frames(4, 0.25f);  // 1 s at 5 m/s along its own forward, now +x
    EXPECT_NEAR(tr.position().x, 5, 1e-3);
    EXPECT_NEAR(tr.position().z, 0, 1e-3);
}

TEST(ShowHideMouse, CHidesTheCanvasAndCursorVShowsThemAndBothTogetherEndHidden) {
    test::TestEngine t;
    t.load(R"({"objects": [
        {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
          {"name": "Show", "components": [{"type": "RectTransform", "size": [200, 200]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Mouse", "type": "ShowHideMouse", "op": "_ShowCanvasLocal"}]}]}]},
        {"name": "Mouse", "components": [{"type": "ShowHideMouse", "_Canvas": "HUD"}]}]})");
    t.frames(1);
    auto* group = t->find("HUD")->get<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    auto press = [&](std::initializer_list<Key> keys, bool down) {
        for (Key k : keys) t->input().queueKey(k, down);
        t.frames(1);
    };
    press({Key::C}, true);
    EXPECT_FLOAT_EQ(group->alpha, 0.001f);
    EXPECT_FALSE(t.platform().cursorVisible());
    press({Key::C}, false);
    press({Key::V}, true);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(t.platform().cursorVisible());
    press({Key::C}, true);  // V still held
    EXPECT_FLOAT_EQ(group->alpha, 0.001f);
    EXPECT_FALSE(t.platform().cursorVisible());
    press({Key::V, Key::C}, false);

    // Nearly invisible, the canvas still takes clicks.
    t->input().queueTouch(1, TouchPhase::Began, {640, 360});
    t.frames(1);
    t->input().queueTouch(1, TouchPhase::Ended, {640, 360});
    t.frames(1);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(t.platform().cursorVisible());
}

// The HUD hidden with C and the level left (a hidden pause panel still takes clicks): the menu
// has no ShowHideMouse to show the cursor again, so the one that hid it does as it goes.
TEST(ShowHideMouse, ACursorItHidComesBackWhenItGoesAndOneItDidNotHideIsLeftAlone) {
    test::TestEngine t;
    const char* scene = R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}]},
        {"name": "Mouse", "components": [{"type": "ShowHideMouse", "_Canvas": "HUD"}]}]})";
    t.load(scene);
    t.frames(1);
    t->input().queueKey(Key::C, true);
    t.frames(1);
    ASSERT_FALSE(t.platform().cursorVisible());
    t->input().queueKey(Key::C, false);
    t.frames(1);
    t.load(R"({"objects": []})", "Menu");
    t.frames(1);
    EXPECT_TRUE(t.platform().cursorVisible()) << "left hidden in the next scene";

    t.load(scene);
    t.frames(1);
    t.platform().setCursorVisible(false);  // hidden by someone else
    t->find("Mouse")->setActive(false);
    EXPECT_FALSE(t.platform().cursorVisible());
}
