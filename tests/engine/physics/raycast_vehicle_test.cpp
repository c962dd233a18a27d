// The wheeled-vehicle layer the vehicle packages build on: it stands on its wheels, drives forward
// on a positive engine force, turns right on a positive steering angle, brakes, and knows when its
// wheels leave the ground.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

// Each test starts with an 800 kg box above a flat ground, given four wheels in code after the
// scene has loaded. drive() sets the controls and then lets time pass, and the tests read the
// result from the vehicle and from the car's transform. The car and vehicle pointers refer to
// objects in the loaded scene, so they last only as long as it does.
class RaycastVehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.load(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
            {"name": "Car", "position": [0, 1, 0],
             "components": [{"type": "Rigidbody", "mass": 800}, {"type": "BoxCollider", "size": [1.8, 0.5, 4]}]}]})");
        car = t->find("Car");
        vehicle = &car->addComponent<RaycastVehicle>();
        // The order fixes the wheel indices: 0 and 1 are the front pair, 2 and 3 the rear, with
        // the left one (negative x) first in each. drive() depends on this.
        for (Vec3 at : {Vec3{-0.8f, 0, 1.4f}, Vec3{0.8f, 0, 1.4f}, Vec3{-0.8f, 0, -1.4f}, Vec3{0.8f, 0, -1.4f}}) {
            WheelSettings w;
            w.connectionPoint = at;
            w.front = at.z > 0;
            vehicle->addWheel(w);
        }
    }
    // Engine force goes to the rear wheels, steering to the front and the brake to all four. Every
    // call sets all three controls on each wheel, so drive(0, 10, 0, 1) also cuts the engine. The
    // force is per wheel: 3000 means 6000 N in total.
    void drive(float force, float steering, float brake, double seconds) {
        for (int i = 0; i < vehicle->wheelCount(); ++i) {
            vehicle->setEngineForce(i, i >= 2 ? force : 0);
            vehicle->setSteering(i, i < 2 ? steering : 0);
            vehicle->setBrake(i, brake);
        }
        t.run(seconds);
    }

    TestEngine t;
    GameObject* car = nullptr;
    RaycastVehicle* vehicle = nullptr;
};

}  // namespace

TEST_F(RaycastVehicleTest, StandsOnFourWheelsAtRest) {
    t.run(2);
    EXPECT_EQ(vehicle->groundedWheelCount(), 4);
    EXPECT_NEAR(car->transform().position().x, 0, 0.01f);
    // The box is 0.5 high, so a car lying on it would have its origin at about 0.25.
    EXPECT_GT(car->transform().position().y, 0.4f) << "held up by the springs, not lying on its box";
    EXPECT_NEAR(vehicle->forwardSpeed(), 0, 0.05f);
    WheelState w = vehicle->wheel(0);
    EXPECT_TRUE(w.grounded);
    EXPECT_EQ(w.ground, t->find("Ground")->get<Collider>());
    EXPECT_NEAR(w.contactPoint.y, 0, 0.02f);
    EXPECT_NEAR(w.position.y, 0.35f, 0.03f) << "the wheel's centre is one radius above the ground";
}

TEST_F(RaycastVehicleTest, DrivesForwardTurnsRightBrakesAndLeavesTheGround) {
    t.run(1);
    drive(3000, 0, 0, 3);
    EXPECT_GT(vehicle->forwardSpeed(), 3.0f);
    EXPECT_GT(car->transform().position().z, 3.0f);
    EXPECT_NEAR(car->transform().position().x, 0, 0.1f);
    // The angle keeps adding up past a full turn instead of wrapping, otherwise it could not
    // exceed 360.
    EXPECT_GT(vehicle->wheel(0).rotation, 360.0f) << "the wheels roll forward";

    const float zBefore = car->transform().position().z;
    drive(0, 10, 0, 1);
    const float heading = car->transform().eulerAngles().y;
    // A left turn would read as a negative angle or one just below 360, and the range from 10 to
    // 90 excludes both.
    EXPECT_GT(heading, 10.0f);
    EXPECT_LT(heading, 90.0f) << "turned right, not left";
    EXPECT_GT(car->transform().position().x, 0.5f);
    EXPECT_GT(car->transform().position().z, zBefore);

    drive(0, 0, 10000, 4);  // newtons: 0.8 g on an 800 kg car
    EXPECT_NEAR(vehicle->forwardSpeed(), 0, 0.1f);

    car->transform().setPosition(car->transform().position() + Vec3{0, 30, 0});
    // Too short a time to fall back from 30 m, so the wheels must report the loss of ground almost
    // at once.
    t.run(0.1);
    EXPECT_EQ(vehicle->groundedWheelCount(), 0);
    EXPECT_FALSE(vehicle->wheel(2).grounded);
}

TEST_F(RaycastVehicleTest, ReversesOnANegativeForce) {
    t.run(1);
    drive(-2000, 0, 0, 2);
    EXPECT_LT(vehicle->forwardSpeed(), -1.0f);
    EXPECT_LT(car->transform().position().z, -1.0f);
}

TEST_F(RaycastVehicleTest, TippedOnItsSideItStaysThereWithNoWheelDown) {
    t.run(1);
    car->transform().setPosition({0, 1.5f, 0});
    // The roll of 90 degrees brings the car's up axis level, so its y part is near 0 on whichever
    // side it lies.
    car->transform().setEulerAngles({0, 30, 90});
    t.run(3);
    EXPECT_LT(std::abs(car->transform().up().y), 0.3f) << "lying on its side";
    EXPECT_EQ(vehicle->groundedWheelCount(), 0);
}

TEST_F(RaycastVehicleTest, TheBrakeIsAForceInNewtons) {
    // 4 x 1000 N on the 800 kg chassis: 5 m/s2.
    t.run(1);
    // At 10 m/s, a second of braking at 5 m/s2 leaves about half the speed, so the car does not
    // stop early and cut the measured change short.
    car->get<Rigidbody>()->setVelocity(car->transform().forward() * 10);
    t.run(0.1);
    // The reference speed is taken after a short run, so the 0.1 s of rolling is not counted as
    // braking.
    const float from = vehicle->forwardSpeed();
    drive(0, 0, 1000, 1);
    EXPECT_NEAR(from - vehicle->forwardSpeed(), 5, 0.6f);
}
