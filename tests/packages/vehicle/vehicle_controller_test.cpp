// The second package's vehicle controller: throttle drives it ahead and, negative, backwards (the
// forward speed carries the sign), steering turns it, the brake and the hand-brake stop it, and a
// reset sets it upright where it lies, at rest, with its heading kept.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "packages/vehicle2/vehicle_controller.h"
#include "tests/support/test_engine.h"

using md::GameObject;
using md::Vec3;
using md::test::TestEngine;
using pkg::VehicleController;

namespace {

// The van is built in the scene, not from a template, and its wheels are children named by path.
// Its collider reaches down to 0.95 - 0.6 = 0.35 m above its origin, which keeps the body off the
// ground so that the wheels carry it. It starts at a heading of 30 degrees, so driving along its
// own forward differs from driving along z.
class VehicleControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.load(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
            {"name": "Van", "position": [0, 0.2, 0], "euler": [0, 30, 0],
             "components": [
                {"type": "Rigidbody", "mass": 1500, "centerOfMass": [0, 0.4, 0]},
                {"type": "BoxCollider", "size": [1.9, 1.2, 4.6], "center": [0, 0.95, 0]},
                {"type": "VehicleController", "wheels": ["Van/FL", "Van/FR", "Van/RL", "Van/RR"]}],
             "children": [
                {"name": "FL", "position": [-0.85, 0.35, 1.5]}, {"name": "FR", "position": [0.85, 0.35, 1.5]},
                {"name": "RL", "position": [-0.85, 0.35, -1.5]}, {"name": "RR", "position": [0.85, 0.35, -1.5]}]}]})");
        van = t->find("Van");
        controller = van->get<VehicleController>();
        // Lets the van drop onto its wheels and come to rest, so each test begins from a
        // standstill.
        t.run(1.5);
    }
    // In degrees from +z towards +x, so a left turn lowers it. It wraps at 180 either way.
    float heading() const {
        const Vec3 f = van->transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }

    TestEngine t;
    GameObject* van = nullptr;
    VehicleController* controller = nullptr;
};

}  // namespace

TEST_F(VehicleControllerTest, StandsOnItsWheelsAndDrivesAheadAndBackwards) {
    EXPECT_EQ(controller->groundedWheels(), 4);
    EXPECT_NEAR(controller->forwardSpeed(), 0, 0.05f);
    // The ground's top is at y = 0, so a wheel that just touches it has its centre one radius up.
    EXPECT_NEAR(van->findChild("FL")->transform().position().y, controller->wheelRadius, 0.03f);

    controller->setThrottleInput(1);
    t.run(4);
    EXPECT_GT(controller->forwardSpeed(), 10);
    EXPECT_NEAR(heading(), 30, 1) << "straight on along its heading";

    controller->setThrottleInput(0);
    controller->setBrakeInput(1);
    t.run(3);
    // The brake is still held here, so this also shows that holding it does not push the van
    // backwards.
    EXPECT_NEAR(controller->forwardSpeed(), 0, 0.1f);

    // The brake has to be let go first, or it would work against the reverse throttle.
    controller->setBrakeInput(0);
    controller->setThrottleInput(-1);
    t.run(3);
    EXPECT_LT(controller->forwardSpeed(), -3) << "negative when moving backwards";
    // The reverse speed is limited, with 0.5 m/s allowed for overshoot.
    EXPECT_GT(controller->forwardSpeed(), -controller->topReverseSpeed - 0.5f);
}

TEST_F(VehicleControllerTest, SteersAndTheHandbrakeStopsIt) {
    controller->setThrottleInput(0.6f);
    controller->setSteerInput(-1);
    t.run(3);
    // From a heading of 30, this asks for more than 40 degrees to the left, ending below -10.
    EXPECT_LT(heading(), 30 - 40) << "turned left";
    controller->setThrottleInput(0);
    controller->setSteerInput(0);
    controller->setHandbrakeInput(1);
    t.run(4);
    EXPECT_NEAR(controller->forwardSpeed(), 0, 0.1f);
    EXPECT_GT(van->transform().up().y, 0.99f);
}

TEST_F(VehicleControllerTest, AResetSetsItUprightWhereItLiesAtRest) {
    // Tip it over onto its side and let it come to rest there.
    van->transform().setPosition(van->transform().position() + Vec3{0, 1.5f, 0});
    // On its side the body reaches half its width, 0.95 m, below the origin, so the lift of 1.5 m
    // keeps it from starting inside the ground.
    van->transform().setEulerAngles({0, 30, 90});
    t.run(3);
    ASSERT_LT(van->transform().up().y, 0.3f) << "lying on its side";
    const Vec3 lying = van->transform().position();

    controller->resetVehicle();
    // No frame has run since the reset, so the pose must be changed within the call itself.
    EXPECT_GT(van->transform().up().y, 0.9999f);
    EXPECT_NEAR(heading(), 30, 0.5f);
    // Only x and z have to stay; the height is left out because standing the van up may change it.
    EXPECT_NEAR(van->transform().position().x, lying.x, 1e-3f);
    EXPECT_NEAR(van->transform().position().z, lying.z, 1e-3f);
    t.frames(1);
    auto* body = van->get<md::Rigidbody>();
    // One physics step of 0.02 s adds about 0.2 m/s of fall, which is why the limit is 0.3 and not
    // zero.
    EXPECT_LT(body->velocity().length(), 0.3f) << "at rest, but for one step of gravity";
    EXPECT_LT(body->angularVelocity().length(), 0.01f);

    // Upright right after the reset is not enough: the van must also land on all four wheels and
    // stay put.
    t.run(2);
    EXPECT_EQ(controller->groundedWheels(), 4);
    EXPECT_GT(van->transform().up().y, 0.999f);
    EXPECT_NEAR(controller->forwardSpeed(), 0, 0.05f);
}
