// The police driver on the shipped car: it closes on a standing target, rams it and fires its
// caught event (here the level's PoliceTrigger, whose "Hit" plays the caught animation), keeps
// under its top speed, loses a faster target and goes back to its patrol path, and chases again
// when the target comes back within sight.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "game/mission/police_trigger.h"
#include "packages/vehicle/chase_driver.h"
#include "packages/vehicle/vehicle.h"
#include "packages/vehicle/waypoint_driver.h"
#include "tests/support/test_engine.h"

using md::GameObject;
using md::Vec3;
using md::test::TestEngine;
using pkg::ChaseDriver;

namespace {

std::string stateOf(const md::Component& c) {
    nlohmann::json out;
    c.describe(out);
    return out["state"];
}

class ChaseDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        md::AnimationSystem::of(t.engine())
            .controllers()
            .add("PoliceCaught", nlohmann::json::parse(R"({"parameters": [{"name": "Hit", "type": "trigger"}],
                "clips": {"Idle": {"length": 1, "loop": true}, "Caught": {"length": 1}},
                "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Caught", "clip": "Caught"}]}]})"));
    }
    // A police car at the origin facing +z with a patrol path along x at z = -20, and `target`.
    void load(const std::string& target, const std::string& chase = "") {
        t.load(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
            {"name": "Beat", "children": [{"name": "A", "position": [-60, 0, -20]}, {"name": "B", "position": [60, 0, -20]}]},
            {"name": "Station", "components": [{"type": "Animator", "controller": "PoliceCaught"},
                {"type": "PoliceTrigger", "Causes": ["Busted"]}]},)" +
               target + R"(,
            {"template": "Car", "name": "Police", "tag": "Police", "position": [0, 0.1, 0], "components": [
                {"type": "WaypointDriver", "path": "Beat", "targetSpeed": 8},
                {"type": "ChaseDriver", "target": "Robber", "topSpeed": 25)" +
               chase + R"(, "caughtEvent": [{"target": "Station", "type": "PoliceTrigger", "op": "Trigger"}]}]}]})");
        police = t->find("Police");
        chase_ = police->get<ChaseDriver>();
    }

    TestEngine t{{}, MD_SOURCE_CONTENT};
    GameObject* police = nullptr;
    ChaseDriver* chase_ = nullptr;
};

}  // namespace

TEST_F(ChaseDriverTest, ClosesOnAStandingTargetRamsItAndFiresItsCaughtEvent) {
    // Behind and to the side of the police car: it has to turn round.
    load(R"({"template": "Car", "name": "Robber", "position": [40, 0.1, -50], "euler": [0, 90, 0]})");
    auto* caught = t->find("Station")->get<game::PoliceTrigger>();
    float fastest = 0;
    for (int frame = 0; frame < 60 * 25 && !caught->isCaught; ++frame) {
        t.frames(1);
        fastest = std::max(fastest, police->get<pkg::Vehicle>()->speed());
    }
    EXPECT_TRUE(caught->isCaught) << "distance left " << chase_->targetDistance();
    EXPECT_TRUE(t->find("Station")->get<md::Animator>()->getBool("Hit"));
    EXPECT_EQ(stateOf(*chase_), "caught");
    EXPECT_LT(chase_->targetDistance(), 6);
    EXPECT_LT(fastest, 25 + 1) << "kept under its top speed";
    EXPECT_FALSE(police->get<pkg::WaypointDriver>()->enabled()) << "the patrol waits while it chases";
}

TEST_F(ChaseDriverTest, LosesAFasterTargetGoesBackToItsPatrolAndChasesAgainWhenItComesClose) {
    load(R"({"name": "Robber", "position": [0, 0.5, 30],
             "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [1.7, 1, 4]}]})",
         R"(, "giveUpDistance": 100, "spotDistance": 40)");
    GameObject* robber = t->find("Robber");
    // The getaway at 35 m/s, faster than the police's 25, straight along +z.
    t.frames(1);
    for (int frame = 0; frame < 60 * 12 && stateOf(*chase_) == "chasing"; ++frame) {
        robber->transform().setPosition(robber->transform().position() + Vec3{0, 0, 35.0f / 60});
        t.frames(1);
    }
    EXPECT_EQ(stateOf(*chase_), "patrolling");
    EXPECT_GT(chase_->targetDistance(), 95) << "gave up at 100 m";
    EXPECT_FALSE(t->find("Station")->get<game::PoliceTrigger>()->isCaught);
    EXPECT_GT(police->transform().position().z, 20) << "it did give chase";

    // Back to the beat along z = -20.
    auto* beat = police->get<pkg::WaypointDriver>();
    EXPECT_TRUE(beat->enabled());
    t.run(25);
    EXPECT_EQ(stateOf(*beat), "driving");
    EXPECT_NEAR(police->transform().position().z, -20, 3) << "on its patrol path";

    // The robber turns up beside the beat: the chase is on again.
    robber->transform().setPosition(police->transform().position() + Vec3{0, 0.4f, 25});
    t.frames(2);
    EXPECT_EQ(stateOf(*chase_), "chasing");
    EXPECT_FALSE(beat->enabled());
}

TEST_F(ChaseDriverTest, SceneEventsStopAndStartTheChase) {
    load(R"({"template": "Car", "name": "Robber", "position": [0, 0.1, 60]})", R"(, "chaseOnStart": false)");
    t.run(2);
    EXPECT_EQ(stateOf(*chase_), "patrolling");
    chase_->startChase();
    t.run(2);
    EXPECT_EQ(stateOf(*chase_), "chasing");
    EXPECT_GT(police->transform().position().z, 1);
    chase_->stopChase();
    EXPECT_EQ(stateOf(*chase_), "patrolling");
    chase_->setTarget(nullptr);
    chase_->startChase();
    EXPECT_EQ(stateOf(*chase_), "patrolling") << "no target, no chase";
}
