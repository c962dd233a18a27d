// Driving that forgives, on the shipped car: steering ramps in so a tap of a key at speed is a
// nudge; a released pedal slows the car (rolling resistance and engine braking); each ground
// has its grip and rolling drag (grass holds the car back more than the road, snow grips less);
// a car left on its roof is set back on its wheels; the chase camera stays out of walls.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/vehicle.h"
#include "tests/support/test_engine.h"

using md::GameObject;
using md::Vec3;
using md::test::TestEngine;
using pkg::Vehicle;

namespace {

// Measured from +z towards +x and turned from radians to degrees: a forward of (0.5, 0, 0.866)
// gives 30. The result lies between -180 and 180, so subtracting two headings gives the turn only
// while the car does not cross due -z.
float heading(const GameObject& o) {
    const Vec3 f = o.transform().forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

// Two grounds side by side, each 200 x 400 m: x < 0 with `left`'s Surface, x > 0 with `right`'s.
std::string grounds(const std::string& left, const std::string& right, const std::string& extra = "") {
    // Each slab is 1 m thick and centred at y = -0.5, which puts its top at y = 0. With centres at
    // x = -100 and 100 and a width of 200, the two meet at x = 0. An empty `surface` leaves the
    // component out altogether, and the tests use such a ground as the road.
    auto ground = [](const char* name, int x, const std::string& surface) {
        return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) +
               R"(, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 400]})" +
               (surface.empty() ? "" : ", " + surface) + "]}";
    };
    // `extra` lands inside the objects array straight after the car, so it has to begin with its
    // own comma.
    return R"({"objects": [)" + ground("Left", -100, left) + "," + ground("Right", 100, right) +
           R"(, {"template": "Car", "name": "Car", "position": [-50, 0.1, -150]})" + extra + "]}";
}

const char* kGrass = R"({"type": "Surface", "grip": 0.75, "rollingDrag": 0.08})";
const char* kSnow = R"({"type": "Surface", "grip": 0.6, "rollingDrag": 0.03})";

// One engine with its own scene, so the passes of a loop share no state. The engine owns the
// objects; `car` and `v` only point into the loaded scene and are set after the load. The second
// of running at the end lets the car settle before a test touches it.
struct Drive {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    GameObject* car = nullptr;
    Vehicle* v = nullptr;
    explicit Drive(const std::string& scene) {
        t.load(scene);
        car = t->find("Car");
        v = car->get<Vehicle>();
        t.run(1);
    }
    // Clears the velocity as well, so that no speed is carried over from the old place, then gives
    // the car half a second to settle on the new ground.
    void place(Vec3 at) {
        car->transform().setPosition(at);
        car->get<md::Rigidbody>()->setVelocity({});
        t.run(0.5);
    }
    void speedUpTo(float speed) {
        v->setAccel(1);
        // Steps one frame at a time to let go of the pedal at the first frame that reaches the
        // speed. The cap of 1200 frames ends the loop for a car that never gets there; nothing
        // fails here then, so the caller's expectations have to notice.
        for (int i = 0; i < 60 * 20 && v->speed() < speed; ++i) t.frames(1);
        v->setAccel(0);
    }
};

}  // namespace

TEST(ForgivingSteeringTest, AKeyTapAtSpeedIsANudgeWhileAHeldKeyStillReachesFullLock) {
    Drive d(grounds("", ""));
    d.v->setSteer(1);
    d.t.run(0.4);
    EXPECT_NEAR(d.v->steerAngle(), d.v->maxSteerAngle, 0.5f) << "full lock within 0.4 s at a standstill";
    d.v->setSteer(0);
    d.t.run(0.4);
    EXPECT_NEAR(d.v->steerAngle(), 0, 0.5f) << "and back";

    d.speedUpTo(27);  // 97 km/h
    // Taken after the run-up, so any drift while accelerating does not count as part of the turn.
    const float before = heading(*d.car);
    d.v->setSteer(1);
    d.t.run(0.1);
    d.v->setSteer(0);
    // The car goes on turning while the steering unwinds, so the heading is read only after two
    // more seconds, when the whole effect of the tap is in it.
    d.t.run(2);
    const float turned = heading(*d.car) - before;
    // The lower bound matters too: a tap that did nothing would pass the upper one.
    EXPECT_GT(turned, 0.3f);
    EXPECT_LT(turned, 2.5f) << "snapping steering turned it 5.6 degrees";
}

TEST(ForgivingPedalsTest, AReleasedPedalSlowsTheCarAndGrassSlowsItMoreThanTheRoad) {
    float rolled[2] = {};
    // The first pass rolls on the left ground, which has no Surface, the second on the grass at x
    // = 50.
    for (int grass = 0; grass < 2; ++grass) {
        Drive d(grounds("", kGrass));
        d.place({grass ? 50.0f : -50.0f, 0.1f, -150});
        d.speedUpTo(20);
        // Measured from where the pedal is let go, as the run-up takes a different length on each
        // ground.
        const float from = d.car->transform().position().z;
        d.t.run(3);
        if (!grass) {
            // Over 3 s from 20 m/s, ending below 17 means losing more than 1 m/s2 on average, and
            // ending above 11 means losing less than 3 m/s2.
            EXPECT_LT(d.v->speed(), 20 - 3) << "slows by 1 m/s2 or more";
            EXPECT_GT(d.v->speed(), 20 - 9) << "but coasts on";
        }
        // Stops at 0.2 m/s, inside the 0.3 allowed below. A car that never comes to rest runs into
        // the cap of 3600 frames and fails that check instead of hanging the test.
        for (int i = 0; i < 60 * 60 && d.v->speed() > 0.2f; ++i) d.t.frames(1);
        rolled[grass] = d.car->transform().position().z - from;
        EXPECT_NEAR(d.v->speed(), 0, 0.3f) << "comes to rest by itself";
    }
    // Relative to the road, so retuning the car's own drag moves both distances: if the road gives
    // 100 m, the grass has to stay under 80 m.
    EXPECT_LT(rolled[1], rolled[0] * 0.8f) << "road " << rolled[0] << " m, grass " << rolled[1] << " m";
}

TEST(ForgivingGripTest, SnowGripsLessThanTheRoad) {
    float sideways[2] = {};
    for (int snow = 0; snow < 2; ++snow) {
        Drive d(grounds("", kSnow));
        d.place({snow ? 60.0f : -60.0f, 0.1f, -150});
        d.speedUpTo(16);
        d.v->setSteer(1);
        for (int i = 0; i < 60 * 2; ++i) {
            d.t.frames(1);
            const auto* body = d.car->get<md::Rigidbody>();
            // Speed times yaw rate is the sideways acceleration of a turning car: 16 m/s at 0.5
            // rad/s makes 8 m/s2. The peak over the two seconds is kept, since the steering takes
            // time to ramp in and the turn itself costs speed.
            sideways[snow] = std::max(sideways[snow], body->velocity().length() * std::abs(body->angularVelocity().y));
        }
    }
    EXPECT_GT(sideways[0], 8) << "the road holds a hard turn";
    EXPECT_LT(sideways[1], sideways[0] * 0.8f) << "road " << sideways[0] << " m/s2, snow " << sideways[1] << " m/s2";
}

TEST(UprightTest, ACarLeftOnItsRoofIsSetBackOnItsWheelsWhereItLies) {
    Drive d(grounds("", ""));
    d.car->transform().setPosition({-50, 1.2f, -100});
    d.car->transform().setEulerAngles({0, 30, 180});
    // The wait is split in two to pin down the delay: after 1.5 s the car must still be on its
    // roof, and after 3 s it must be up.
    d.t.run(1.5);
    ASSERT_LT(d.car->transform().up().y, -0.9f) << "still lying there";
    d.t.run(1.5);
    EXPECT_GT(d.car->transform().up().y, 0.95f);
    d.t.run(1.5);
    EXPECT_EQ(d.v->groundedWheels(), 4);
    EXPECT_NEAR(heading(*d.car), 30, 2) << "facing as it was";
    EXPECT_NEAR(d.car->transform().position().x, -50, 1.5f) << "where it lay";
    EXPECT_NEAR(d.car->transform().position().z, -100, 1.5f);

    // Switched off, it stays on its roof.
    Drive off(grounds("", ""));
    // Zero means never, not at once. The 5 s below are well beyond the 3 s in which the first car
    // was back on its wheels.
    off.v->uprightAfter = 0;
    off.car->transform().setPosition({-50, 1.2f, -100});
    off.car->transform().setEulerAngles({0, 0, 180});
    off.t.run(5);
    EXPECT_LT(off.car->transform().up().y, -0.9f);
}

TEST(ChaseCameraWallTest, AWallBehindTheCarPullsTheCameraInAndItGoesBackOutOnceClear) {
    // The car stands at z = -150 facing +z, so the wall at z = -155 is right behind it, between
    // the car and the camera's usual place.
    Drive d(grounds("", "", R"(, {"name": "Wall", "position": [-50, 2, -155], "components": [
            {"type": "BoxCollider", "size": [20, 4, 1]}]},
        {"name": "Camera", "components": [{"type": "ChaseCamera", "target": "Car"}]})"));
    GameObject* camera = d.t->find("Camera");
    d.t.frames(2);
    const Vec3 at = camera->transform().position();
    // The wall is 1 m thick, so its near face is at z = -154.5; the camera must keep another 0.2 m
    // from it, beyond z = -154.3.
    EXPECT_GT(at.z, -155 + 0.5f + 0.2f) << "in front of the wall, not inside or behind it";
    // Nothing solid between the camera and the car.
    auto* physics = d.t.engine().subsystem<md::PhysicsWorld>();
    const Vec3 look = d.car->transform().position() + Vec3{0, 1, 0};
    md::RaycastHit hit;
    // Only a hit on the wall counts, because the ray ends at the car and may meet the car's own
    // collider. `hit` is read only when the ray has struck something.
    EXPECT_FALSE(physics->raycast(at, look - at, (look - at).length(), hit) && hit.gameObject()->name() == "Wall");

    d.t->find("Wall")->setActive(false);
    d.t.run(3);
    // The car still faces +z, so the difference in z alone is the distance behind it.
    const float behind = d.car->transform().position().z - camera->transform().position().z;
    EXPECT_NEAR(behind, camera->get<pkg::ChaseCamera>()->distance, 0.3f) << "back at its distance";
}
