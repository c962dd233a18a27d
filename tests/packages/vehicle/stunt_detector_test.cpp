// The stunt detector: the per-step extension a game uses to keep its airborne flag (called with
// the truth while jump detection is on and the vehicle is not crashing, never otherwise), and the
// jumps it counts; and the shipped ramp scene, driven with W through the keyboard driver, taking
// the car off the ramp with no wheel on the ground and landing it upright on all four.
#include <gtest/gtest.h>

#include "engine/input/keys.h"
#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/stunt_detector.h"
#include "packages/vehicle/vehicle.h"
#include "tests/support/test_engine.h"

using md::GameObject;
using md::test::TestEngine;
using pkg::StuntDetector;
using pkg::Vehicle;

namespace {

// What a game would do: mirror the airborne answer into a flag of its own.
class AirborneProbe : public StuntDetector {
public:
    int calls = 0;
    int callsWhileCrashing = 0;
    bool lastAirborne = false;

    static void reflect(md::Reflector<AirborneProbe>& r) { r.inherit<StuntDetector>(); }

protected:
    void jumpDetectionStep(bool airborne) override {
        ++calls;
        lastAirborne = airborne;
        if (gameObject().get<Vehicle>()->crashing()) ++callsWhileCrashing;
    }
};

void registerProbe(md::Registry& r) { r.add<AirborneProbe>("AirborneProbe"); }

std::string dropScene(float height, bool detectJumps, const std::string& extra = "") {
    return R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
        {"template": "Car", "name": "Car", "position": [0, )" +
           std::to_string(height) + R"(, 0],
         "components": [{"type": "AirborneProbe", "detectJumps": )" +
           (detectJumps ? "true" : "false") + "}]}" + extra + "]}";
}

}  // namespace

TEST(StuntDetectorTest, TellsTheExtensionEachStepWhetherTheVehicleIsInTheAir) {
    TestEngine t{registerProbe, MD_SOURCE_CONTENT};
    t.load(dropScene(6, true));
    auto* probe = t->find("Car")->get<AirborneProbe>();
    t.run(0.2);
    EXPECT_TRUE(probe->lastAirborne);
    EXPECT_TRUE(probe->airborne());
    const int steps = probe->calls;
    t.run(0.2);
    EXPECT_EQ(probe->calls - steps, 10) << "once a physics step";
    t.run(2.5);
    EXPECT_FALSE(probe->lastAirborne) << "landed";
    EXPECT_EQ(probe->jumps(), 1);
    EXPECT_NEAR(probe->lastJumpTime(), 1.05, 0.15) << "a fall of about 5.5 m";
    EXPECT_NEAR(probe->lastJumpDistance(), 0, 0.2f);
    EXPECT_EQ(probe->lastJumpFlips(), 0);
}

TEST(StuntDetectorTest, WithJumpDetectionOffTheExtensionIsNotCalled) {
    TestEngine t{registerProbe, MD_SOURCE_CONTENT};
    t.load(dropScene(6, false));
    auto* probe = t->find("Car")->get<AirborneProbe>();
    t.run(3);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_EQ(probe->jumps(), 0);
}

TEST(StuntDetectorTest, WhileTheVehicleIsCrashingTheExtensionIsNotCalled) {
    TestEngine t{registerProbe, MD_SOURCE_CONTENT};
    t.load(dropScene(0.2f, true, R"(,
        {"name": "Wall", "position": [0, 1.5, 30], "components": [{"type": "BoxCollider", "size": [20, 3, 1]}]})"));
    GameObject* car = t->find("Car");
    auto* probe = car->get<AirborneProbe>();
    Vehicle* v = car->get<Vehicle>();
    v->setAccel(1);
    int crashingFrames = 0;
    int callsDuringCrash = 0;  // by the last frame in which it was crashing
    for (int i = 0; i < 60 * 8; ++i) {
        t.frames(1);
        if (v->crashing()) {
            ++crashingFrames;
            callsDuringCrash = probe->calls;
        }
    }
    ASSERT_GT(crashingFrames, 0) << "the car hit the wall hard";
    EXPECT_EQ(probe->callsWhileCrashing, 0);
    EXPECT_GT(probe->calls, callsDuringCrash) << "and the calls come again once the crash is over";
}

TEST(RampSceneTest, TheCarLeavesTheRampWithNoWheelDownAndLandsUprightOnAllFour) {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    ASSERT_TRUE(t->loadSceneNow("Vehicle-Ramp"));
    GameObject* car = t->find("Car");
    ASSERT_NE(car, nullptr);
    Vehicle* v = car->get<Vehicle>();
    auto* stunts = car->get<StuntDetector>();
    t.run(1);
    ASSERT_EQ(v->groundedWheels(), 4);

    t->input().queueKey(md::Key::W, true);
    int fewestWheels = 4;
    float highest = 0;
    for (int i = 0; i < 60 * 9 && stunts->jumps() == 0; ++i) {
        t.frames(1);
        fewestWheels = std::min(fewestWheels, v->groundedWheels());
        highest = std::max(highest, car->transform().position().y);
    }
    EXPECT_EQ(fewestWheels, 0);
    EXPECT_GT(highest, 3) << "flew above the top of the ramp";
    EXPECT_EQ(stunts->jumps(), 1);
    EXPECT_GT(stunts->lastJumpDistance(), 10);
    EXPECT_GT(stunts->lastJumpTime(), 0.8f);

    // Landed: brake to a stop.
    t->input().queueKey(md::Key::W, false);
    t->input().queueKey(md::Key::S, true);
    for (int i = 0; i < 60 * 6 && (i < 10 || v->speed() > 0.5f); ++i) t.frames(1);
    t->input().queueKey(md::Key::S, false);
    t.run(1);
    EXPECT_NEAR(v->speed(), 0, 0.5f);
    EXPECT_EQ(v->groundedWheels(), 4);
    EXPECT_GT(car->transform().up().y, 0.99f) << "landed upright";
    EXPECT_GT(car->transform().position().z, 60) << "beyond the ramp";

    // The chase camera came along, behind the car.
    GameObject* camera = t->find("Main Camera");
    const md::Vec3 offset = car->transform().position() - camera->transform().position();
    EXPECT_GT(offset.z, 4);
    EXPECT_LT(offset.length(), 10);
}
