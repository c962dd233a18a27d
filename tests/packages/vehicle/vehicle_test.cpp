// The first package's vehicle on the shipped car and truck templates, on flat ground: it rests
// level on its four wheels, accelerates straight, shifts up, turns both ways with a limit that
// narrows with speed, brakes (pedal and hand-brake) to a stop and stays there, reverses on the
// brake from a standstill, boosts, and turns its body in the air; and a hard hit sets its
// crashing flag for a while.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "packages/vehicle/gearbox.h"
#include "packages/vehicle/vehicle.h"
#include "tests/support/test_engine.h"

using md::GameObject;
using md::Vec3;
using md::test::TestEngine;
using pkg::Vehicle;

namespace {

// The vehicle starts near the back of the ground so that there is room to drive ahead.
constexpr Vec3 kStart{0, 0.2f, -80};

// Builds a scene whose ground box is 1 m thick and centred at y = -0.5, so its top is y = 0 and it
// spans -100 to 100 in x and z. `extra` lands straight after the vehicle's closing brace, so it
// must begin with its own comma.
std::string flatGround(const std::string& vehicleTemplate, Vec3 at = kStart, const std::string& extra = "") {
    return R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
        {"template": ")" +
           vehicleTemplate + R"(", "name": "Vehicle", "position": [)" + std::to_string(at.x) + "," +
           std::to_string(at.y) + "," + std::to_string(at.z) + "]}" + extra + "]}";
}

// Degrees clockwise from +z: a nose along +z gives 0, along +x gives 90. The result jumps from 180
// to -180, so a difference of two headings has to be wrapped before it is used.
float heading(const GameObject& o) {
    const Vec3 f = o.transform().forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

// What each template should manage: the truck is heavier and slower.
struct Template {
    const char* name;
    // Compared with the rigidbody's mass, and also used to choose the expected wheel radius.
    float mass;
    float speedAfterFiveSeconds;  // at least, m/s, full throttle from rest
    float deceleration;           // at least, m/s2 on average, full brake from that speed
    float turnInThreeSeconds;     // at least, degrees, half throttle and full steering from rest
};

// GoogleTest finds this by argument lookup, because it shares the namespace of Template, and
// prints the template's name for a failing parameter instead of its raw bytes.
std::ostream& operator<<(std::ostream& o, const Template& t) { return o << t.name; }

class VehicleTest : public ::testing::TestWithParam<Template> {
protected:
    void SetUp() override {
        t.load(flatGround(GetParam().name));
        car = t->find("Vehicle");
        vehicle = car->get<Vehicle>();
        // A fatal failure here makes GoogleTest skip the test body, so the bodies can use
        // `vehicle` without checking it again.
        ASSERT_NE(vehicle, nullptr);
        t.run(1.5);  // settles on its springs
    }
    // Sets all four inputs at once, so an argument left out releases that control: pedals(1, 0)
    // also centres the steering and lets go of the hand-brake.
    void pedals(float accel, float brake, float steer = 0, float ebrake = 0) {
        vehicle->setAccel(accel);
        vehicle->setBrake(brake);
        vehicle->setSteer(steer);
        vehicle->setEbrake(ebrake);
    }
    // Runs until `done` holds or `limit` seconds have passed; returns the time taken.
    template <class F>
    double runUntil(F done, double limit) {
        // Counts each frame as 1/60 s and tests `done` before stepping, so a condition that
        // already holds returns 0. Running out of time returns at least `limit`, which is how a
        // caller tells a timeout from success.
        double elapsed = 0;
        while (!done() && elapsed < limit) {
            t.frames(1);
            elapsed += 1.0 / 60;
        }
        return elapsed;
    }

    TestEngine t{{}, MD_SOURCE_CONTENT};
    // Both pointers refer to objects owned by the engine in `t` and are looked up again for each
    // test, since GoogleTest builds a new fixture every time.
    GameObject* car = nullptr;
    Vehicle* vehicle = nullptr;
};

}  // namespace

TEST_P(VehicleTest, RestsLevelOnAllFourWheels) {
    EXPECT_EQ(vehicle->wheelCount(), 4);
    EXPECT_EQ(vehicle->groundedWheels(), 4);
    EXPECT_NEAR(vehicle->speed(), 0, 0.05f);
    // The up vector's y is the cosine of the tilt, so 0.999 allows about 2.6 degrees.
    EXPECT_GT(car->transform().up().y, 0.999f);
    EXPECT_NEAR(car->transform().position().x, 0, 0.02f);
    EXPECT_NEAR(car->transform().position().z, kStart.z, 0.05f);
    EXPECT_EQ(vehicle->gear(), 1);
    EXPECT_FALSE(vehicle->crashing());
    EXPECT_NEAR(car->get<md::Rigidbody>()->mass(), GetParam().mass, 1e-3f);
    // The wheel models stand on the ground under the body.
    const GameObject* wheel = car->findChild("WheelFL");
    // A wheel's centre stands one radius above the ground at y = 0. The 4000 kg truck takes 0.5
    // and the 1200 kg car 0.34.
    const float radius = GetParam().mass > 2000 ? 0.5f : 0.34f;
    EXPECT_NEAR(wheel->transform().position().y, radius, 0.03f);
}

TEST_P(VehicleTest, AcceleratesStraightAheadAndShiftsUp) {
    pedals(1, 0);
    t.run(5);
    EXPECT_GT(vehicle->speed(), GetParam().speedAfterFiveSeconds);
    EXPECT_GT(car->transform().position().z, kStart.z + 20);
    EXPECT_NEAR(car->transform().position().x, 0, 0.5f) << "straight on";
    EXPECT_GE(vehicle->gear(), 2);
    EXPECT_LT(vehicle->rpm(), vehicle->redlineRpm + 1);
    EXPECT_EQ(vehicle->groundedWheels(), 4);
}

TEST_P(VehicleTest, TurnsTheWayItIsSteered) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        // Each direction gets its own engine, so the left turn starts from rest at the same place
        // and not from where the right turn ended.
        TestEngine fresh{{}, MD_SOURCE_CONTENT};
        fresh.load(flatGround(GetParam().name));
        GameObject* v = fresh->find("Vehicle");
        fresh.run(1);
        v->get<Vehicle>()->setAccel(0.5f);
        v->get<Vehicle>()->setSteer(steer);
        float turned = 0;  // degrees, to the right
        for (int i = 0; i < 60 * 3; ++i) {
            const float before = heading(*v);
            fresh.frames(1);
            // Adding up wrapped steps keeps the total right past half a circle. Going from 179 to
            // -179 degrees is a raw difference of -358, which the remainder turns into +2.
            turned += std::remainder(heading(*v) - before, 360.0f);
            ASSERT_GT(v->transform().up().y, 0.95f) << "stays on its wheels";
        }
        // Multiplying by the steering sign lets one check serve both ways: steering -1 with -95
        // degrees turned gives 95, enough for the car's 90.
        EXPECT_GT(turned * steer, GetParam().turnInThreeSeconds) << "towards the steering";
        EXPECT_GT(v->transform().position().x * steer, 2);
    }
}

TEST_P(VehicleTest, TheSteeringLimitNarrowsWithSpeed) {
    vehicle->setSteer(1);
    t.run(0.5);
    EXPECT_NEAR(vehicle->steerAngle(), vehicle->maxSteerAngle, 0.05f);
    // This also returns the steering to centre, so the vehicle gathers speed in a straight line
    // before it is steered again below.
    pedals(1, 0);
    t.run(5);
    vehicle->setSteer(1);
    t.run(1);  // the input ramps out slowly at speed
    const float speed = vehicle->speed();
    EXPECT_LT(vehicle->steerAngle(), vehicle->maxSteerAngle * 0.8f) << "at " << speed << " m/s";
    EXPECT_NEAR(vehicle->steerAngle(), vehicle->steerLimit(speed), 1.5f);
}

TEST_P(VehicleTest, BrakesToAStopAndStaysThere) {
    struct Brake {
        const char* name;
        float pedal, handbrake;
        // Scales the template's deceleration: for the car the pedal must reach 7 m/s2, and the
        // hand-brake 0.4 of that, 2.8 m/s2.
        float share;  // of the full brakes' deceleration, at least
    };
    for (Brake b : {Brake{"pedal", 1, 0, 1}, Brake{"hand-brake", 0, 1, 0.4f}}) {
        SCOPED_TRACE(b.name);
        TestEngine fresh{{}, MD_SOURCE_CONTENT};
        fresh.load(flatGround(GetParam().name));
        Vehicle* v = fresh->find("Vehicle")->get<Vehicle>();
        fresh.run(1);
        v->setAccel(1);
        fresh.run(5);
        ASSERT_GT(v->speed(), GetParam().speedAfterFiveSeconds);
        v->setAccel(0);
        v->setBrake(b.pedal);
        v->setEbrake(b.handbrake);
        const float from = v->speed();
        double taken = 0;
        // Ends just above standstill because a brake still held at rest would start to reverse the
        // vehicle, as the reversing test shows. The 20 s cap keeps brakes that do not work from
        // looping forever.
        while (v->speed() > 0.3f && taken < 20) {
            fresh.frames(1);
            taken += 1.0 / 60;
        }
        // Average deceleration over the stop. From 18 m/s the car's pedal has about 2.6 s; hitting
        // the 20 s cap would give 0.9 m/s2 and fail. `taken` cannot be zero, as the speed asserted
        // above is well over 0.3.
        EXPECT_GT(from / taken, GetParam().deceleration * b.share) << "from " << from << " m/s in " << taken << " s";
        v->setBrake(0);
        v->setEbrake(0);
        fresh.run(2);
        EXPECT_NEAR(v->speed(), 0, 0.1f) << "rolls no further once the pedals are released";
        EXPECT_GT(v->gameObject().transform().up().y, 0.99f);
    }
}

TEST_P(VehicleTest, ReversesOnTheBrakeFromAStandstill) {
    // The usual start has just 20 m of ground behind it; z = 40 leaves 140 m.
    car->transform().setPosition({0, 0.2f, 40});  // room behind
    t.run(1);
    const float start = car->transform().position().z;
    pedals(0, 1);
    t.run(3);
    EXPECT_EQ(vehicle->gear(), pkg::Gearbox::kReverse);
    // Speed is signed along the vehicle's nose, so reversing reads as negative.
    EXPECT_LT(vehicle->speed(), -2);
    EXPECT_LT(car->transform().position().z, start - 2);
    pedals(1, 0);
    // The vehicle is still rolling backwards here, so the time covers stopping, changing out of
    // reverse and reaching 1 m/s forwards.
    const double back = runUntil([&] { return vehicle->speed() > 1; }, 6);
    EXPECT_LT(back, 6) << "the accelerator stops it and drives it forward again";
    EXPECT_EQ(vehicle->gear(), 1);
}

// The values follow the field order of Template. The lambda makes the name part of each test's
// name, so it may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Templates, VehicleTest,
                         ::testing::Values(Template{"Car", 1200, 18, 7, 90}, Template{"Truck", 4000, 10, 5.5f, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleBoostTest, BoostAddsSpeed) {
    float speeds[2] = {};
    // The two runs differ in nothing but the boost input; index 0 is the baseline without it.
    for (int boost = 0; boost < 2; ++boost) {
        TestEngine t{{}, MD_SOURCE_CONTENT};
        t.load(flatGround("Car"));
        Vehicle* v = t->find("Vehicle")->get<Vehicle>();
        t.run(1);
        v->setAccel(1);
        v->setBoost(boost == 1);
        t.run(3);
        speeds[boost] = v->speed();
    }
    EXPECT_GT(speeds[1], speeds[0] + 0.5f * 6 * 3 * 0.5f) << "about half of what 6 m/s2 for 3 s would give, at least";
}

TEST(VehicleAirTest, ThePitchYawAndRollInputsTurnTheBodyOnlyInTheAir) {
    struct Case {
        const char* name;
        void (Vehicle::*set)(float);
        float input;
        // Lambdas without captures convert to this plain function pointer. The measure is carried
        // in x alone; y and z stay zero.
        Vec3 (*turned)(const GameObject&);  // a measure that grows with the expected turn
    };
    const Case cases[] = {
        {"pitch nose down", &Vehicle::setPitch, 1,
         [](const GameObject& o) {
             return Vec3{-o.transform().forward().y, 0, 0};
         }},
        {"pitch nose up", &Vehicle::setPitch, -1,
         [](const GameObject& o) {
             return Vec3{o.transform().forward().y, 0, 0};
         }},
        {"yaw right", &Vehicle::setYaw, 1,
         [](const GameObject& o) {
             return Vec3{o.transform().forward().x, 0, 0};
         }},
        {"roll, right side up", &Vehicle::setRoll, 1,
         [](const GameObject& o) {
             return Vec3{o.transform().right().y, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t{{}, MD_SOURCE_CONTENT};
        // Starting 40 m up keeps the wheels clear throughout: 0.6 s of free fall at 9.81 m/s2
        // covers less than 2 m.
        t.load(flatGround("Car", {0, 40, 0}));
        GameObject* car = t->find("Vehicle");
        Vehicle* v = car->get<Vehicle>();
        (v->*c.set)(c.input);
        t.run(0.6);
        EXPECT_EQ(v->groundedWheels(), 0);
        // The measure is the sine of the turn, so 0.2 asks for roughly 11.5 degrees.
        EXPECT_GT(c.turned(*car).x, 0.2f);

        // On the ground the same input does nothing.
        TestEngine ground{{}, MD_SOURCE_CONTENT};
        ground.load(flatGround("Car"));
        GameObject* parked = ground->find("Vehicle");
        // Settling comes before the input, so the wheels are already down when it is applied.
        ground.run(1);
        (parked->get<Vehicle>()->*c.set)(c.input);
        ground.run(1);
        EXPECT_LT(std::abs(c.turned(*parked).x), 0.02f);
    }
}

TEST(VehicleAirTest, AirControlRotationsTurnTheObjectAtOnceByTheGivenDegrees) {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    t.load(flatGround("Car", {0, 40, 0}));
    GameObject* car = t->find("Vehicle");
    Vehicle* v = car->get<Vehicle>();
    // No frame runs anywhere in this test, so the transform itself must change within the call.
    // Ten degrees puts the forward vector's y at -sin(10°), about -0.174.
    v->rotateForward(10);
    EXPECT_NEAR(car->transform().forward().y, -std::sin(10 / 57.29578f), 1e-4f) << "about its right: the nose dips";
    // Undoes the pitch so that the side rotation is measured from level.
    v->rotateForward(-10);
    v->rotateSide(-0.5f);
    EXPECT_NEAR(car->transform().right().y, -std::sin(0.5f / 57.29578f), 1e-4f);
    EXPECT_NEAR(car->transform().forward().y, 0, 1e-4f);
    v->rotateSide(0);
    v->rotateForward(0);
    EXPECT_NEAR(car->transform().right().y, -std::sin(0.5f / 57.29578f), 1e-4f) << "zero turns nothing";
}

TEST(VehicleCrashTest, AHardHitSetsTheCrashingFlagForAWhile) {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    // The wall's near face is at z = -40.5, 39.5 m ahead of the start position, which leaves room
    // to build up speed for a hard hit.
    t.load(flatGround("Car", kStart, R"(,
        {"name": "Wall", "position": [0, 1.5, -40], "components": [{"type": "BoxCollider", "size": [20, 3, 1]}]})"));
    Vehicle* v = t->find("Vehicle")->get<Vehicle>();
    t.run(1);
    v->setAccel(1);
    bool crashed = false;
    double at = 0;
    for (int i = 0; i < 60 * 8 && !crashed; ++i) {
        EXPECT_FALSE(v->crashing()) << "not before the wall";
        t.frames(1);
        crashed = v->crashing();
        at = i / 60.0;
    }
    ASSERT_TRUE(crashed);
    // Rules out a flag raised by the landing or by pulling away: the hit must come after frame 120
    // of the drive.
    EXPECT_GT(at, 2);
    // With the accelerator released the car does not keep ramming the wall, which could renew the
    // flag while it is timed.
    v->setAccel(0);
    t.run(v->crashTime + 0.2);
    EXPECT_FALSE(v->crashing()) << "the flag lasts crashTime after the last hard hit";
}
