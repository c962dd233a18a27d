// The vehicle selector spawning vehicle N of its list at the spawn point, at rest, as the vehicle
// the chase camera follows; and the chase camera: behind and above its target, swinging round
// behind a new heading smoothly, turned by the look inputs, and level over a flipped vehicle.
#include <cmath>

#include <gtest/gtest.h>

#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/vehicle.h"
#include "packages/vehicle/vehicle_selector.h"
#include "tests/support/test_engine.h"

using md::GameObject;
using md::Vec3;
using md::test::TestEngine;
using pkg::ChaseCamera;
using pkg::VehicleSelector;

namespace {

// The order of the objects matters: the tests pick the car and the truck as roots 2 and 3, because
// find() does not return inactive objects. The camera has no target here, so whatever it follows
// was given to it by the selector. The spawn point's yaw of 90 degrees faces +x.
constexpr const char* kSelectorScene = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Spawn", "position": [10, 0.3, 5], "euler": [0, 90, 0]},
    {"template": "Car", "name": "Car", "active": false},
    {"template": "Truck", "name": "Truck", "active": false, "position": [-20, 0.3, 0]},
    {"name": "Camera", "components": [{"type": "ChaseCamera", "distance": 7, "height": 2}]},
    {"name": "HUD", "components": [{"type": "VehicleSelector", "vehicles": ["Car", "Truck"], "spawnPoint": "Spawn"}]}]})";

// Compares axis by axis, so a failure shows which coordinate is off.
void expectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(VehicleSelectorTest, SpawnsVehicleNAtTheSpawnPointForTheChaseCamera) {
    struct Case {
        int index;
        const char* spawned;
        const char* left;
    };
    // A new engine for each case, so the second does not start with a vehicle already spawned.
    for (Case c : {Case{0, "Car", "Truck"}, Case{1, "Truck", "Car"}}) {
        SCOPED_TRACE(c.spawned);
        TestEngine t{{}, MD_SOURCE_CONTENT};
        t.load(kSelectorScene);
        auto* selector = t->find("HUD")->get<VehicleSelector>();
        // Looked up before spawning, while both are inactive; index 0 of the selector's list is
        // root 2 and index 1 is root 3.
        GameObject* spawned = t->roots()[c.index == 0 ? 2 : 3].get();
        GameObject* left = t->roots()[c.index == 0 ? 3 : 2].get();
        t.run(0.5);
        selector->spawnVehicle(c.index);
        EXPECT_TRUE(spawned->activeSelf());
        EXPECT_FALSE(left->activeSelf());
        EXPECT_EQ(selector->drivenVehicle(), spawned);
        EXPECT_EQ(t->find("Camera")->get<ChaseCamera>()->target.get(), spawned);
        // Checked before the engine runs again, hence the tight tolerance: the springs have not
        // yet moved the vehicle.
        expectNear(spawned->transform().position(), {10, 0.3f, 5}, 1e-4f);

        t.run(2);
        EXPECT_EQ(spawned->get<pkg::Vehicle>()->groundedWheels(), 4);
        EXPECT_NEAR(spawned->transform().position().x, 10, 0.05f);
        EXPECT_NEAR(spawned->transform().forward().x, 1, 1e-3f) << "facing the spawn point's way";
        // The camera waits behind it: the vehicle faces +x, so the camera is on its -x side.
        const Vec3 camera = t->find("Camera")->transform().position();
        // The scene sets a distance of 7, so the camera belongs at x = 3, level with the vehicle
        // in z.
        EXPECT_NEAR(camera.x, 10 - 7, 0.5f);
        EXPECT_NEAR(camera.z, 5, 0.2f);
    }
}

TEST(VehicleSelectorTest, SpawningAnotherVehicleSwitchesOffTheOneSpawnedBefore) {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    t.load(kSelectorScene);
    auto* selector = t->find("HUD")->get<VehicleSelector>();
    GameObject* car = t->roots()[2].get();
    GameObject* truck = t->roots()[3].get();
    selector->spawnVehicle(0);
    t.run(0.5);
    selector->spawnVehicle(1);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_TRUE(truck->activeSelf());
    // Here the vehicle spawned before and the one to spawn are the same object, so switching off
    // the previous one must not leave it inactive.
    selector->spawnVehicle(1);  // the same one again stays on, back at the spawn point
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_EQ(selector->drivenVehicle(), truck);
}

TEST(VehicleSelectorTest, ANumberOutsideTheListSpawnsNothing) {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    t.load(kSelectorScene);
    auto* selector = t->find("HUD")->get<VehicleSelector>();
    // The list has two entries, so these are the numbers just below and just above the valid 0 and
    // 1.
    for (int index : {-1, 2}) selector->spawnVehicle(index);
    EXPECT_EQ(selector->drivenVehicle(), nullptr);
    // find() skips inactive objects, so a null here means the car was not switched on.
    EXPECT_EQ(t->find("Car"), nullptr) << "still inactive";
    EXPECT_TRUE(t.log().contains("vehicle selector: no vehicle number 2"));
}

namespace {

// The target is a bare object without physics, so a test can put it anywhere and it stays there.
// The scene spells out every camera setting the expected positions are worked out from, which
// keeps the tests independent of the defaults.
class ChaseCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.load(R"({"objects": [
            {"name": "Target", "position": [0, 1, 0]},
            {"name": "Camera", "components": [{"type": "ChaseCamera", "target": "Target", "distance": 6, "height": 2,
              "lookHeight": 1, "turnSpeed": 3, "lookAroundRange": 90, "lookUpRange": 30}]}]})");
        target = t->find("Target");
        camera = t->find("Camera");
        chase = camera->get<ChaseCamera>();
        // One frame puts the camera in its place; it needs no time to swing in at the start.
        t.frames(1);
    }
    Vec3 position() const { return camera->transform().position(); }

    TestEngine t;
    GameObject* target = nullptr;
    GameObject* camera = nullptr;
    ChaseCamera* chase = nullptr;
};

}  // namespace

TEST_F(ChaseCameraTest, SitsBehindAndAboveLookingAtTheTarget) {
    // The target is at y = 1 and the height is 2, which makes y = 3; the distance of 6 along the
    // target's back makes z = -6.
    expectNear(position(), {0, 3, -6}, 1e-3f);
    // The camera looks at a point lookHeight above the target, so at y = 1 + 1 = 2.
    const Vec3 aim = (Vec3{0, 2, 0} - position()).normalized();
    expectNear(camera->transform().forward(), aim, 1e-3f);

    // A jump of 40 m in one frame: the camera must be at z = 40 - 6 = 34 at once. The swing to a
    // new heading is smoothed, the following of the position is not.
    target->transform().setPosition({5, 1, 40});
    t.frames(1);
    SCOPED_TRACE("keeps its distance however fast the target goes");
    expectNear(position(), {5, 3, 34}, 1e-3f);
}

TEST_F(ChaseCameraTest, SwingsRoundBehindANewHeadingSmoothly) {
    target->transform().setEulerAngles({0, 90, 0});
    t.frames(1);
    // On a circle of radius 6, these two bounds put the camera between about 2 and 34 degrees
    // round after the first frame, out of the 90 it has to go.
    EXPECT_LT(position().x, -0.2f) << "already on the way round";
    EXPECT_LT(position().z, -5) << "but not there at once";
    t.run(3);
    // The target now faces +x, so behind it is x = -6.
    expectNear(position(), {-6, 3, 0}, 0.05f);
}

TEST_F(ChaseCameraTest, LookInputsTurnTheViewAndLettingGoBringsItBack) {
    // Full input times the lookAroundRange of 90 gives a quarter turn, which ends where a target
    // turned by 90 degrees would have put the camera.
    chase->setLookX(1);
    t.run(2);
    SCOPED_TRACE("a quarter turn round at full input");
    expectNear(position(), {-6, 3, 0}, 0.05f);
    chase->setLookX(0);
    chase->setLookY(1);
    // Both happen in these two seconds: the view swings back to the middle, as lookX is 0 again,
    // and tilts by up to the lookUpRange of 30 degrees.
    t.run(2);
    EXPECT_NEAR(position().x, 0, 0.05f);
    EXPECT_LT(position().y, 1.5f) << "looking up lowers the camera";
    chase->setLookY(0);
    chase->setLookX(3);
    // The setter clamps, so the value reads back as 1 without a frame in between.
    EXPECT_EQ(chase->lookX(), 1) << "inputs are clamped";
}

TEST_F(ChaseCameraTest, StaysLevelAndAboveAVehicleThatFlips) {
    // Rolling leaves the heading as it was, so the expected position does not change. A camera
    // that used the target's own up direction would end up beside it at 90 degrees and below it at
    // 180.
    for (float roll : {90.0f, 180.0f}) {
        target->transform().setEulerAngles({0, 0, roll});
        t.run(1);
        expectNear(position(), {0, 3, -6}, 0.01f);
        EXPECT_NEAR(camera->transform().right().y, 0, 1e-3f) << "the horizon stays level";
    }
}
