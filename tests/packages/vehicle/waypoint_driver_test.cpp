// The computer driver on the shipped car: it laps a closed loop of eight waypoints keeping to the
// line, stops behind a car standing in its lane and goes on once it has gone, waits at a stop
// waypoint, and when stuck backs off, retries and at last puts itself back at the last waypoint
// it passed.
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "packages/vehicle/vehicle.h"
#include "packages/vehicle/waypoint_driver.h"
#include "tests/support/test_engine.h"

using md::GameObject;
using md::Vec3;
using md::test::TestEngine;
using pkg::WaypointDriver;

namespace {

// std::to_string writes fixed notation with six decimals, which can go straight into the JSON.
std::string num(float f) { return std::to_string(f); }
std::string at(Vec3 p) { return "[" + num(p.x) + "," + num(p.y) + "," + num(p.z) + "]"; }

// A path object with one child per point; `extra` is added to the component list of point `stopAt`.
std::string path(const std::string& name, const std::vector<Vec3>& points, int stopAt = -1,
                 const std::string& stop = "") {
    std::string out = R"({"name": ")" + name + R"(", "children": [)";
    for (size_t i = 0; i < points.size(); ++i) {
        if (i) out += ",";
        out += R"({"name": "W)" + std::to_string(i) + R"(", "position": )" + at(points[i]);
        // The default of -1 matches no index, so a path built without `stopAt` has plain points.
        if (static_cast<int>(i) == stopAt) out += R"(, "components": [)" + stop + "]";
        out += "}";
    }
    return out + "]}";
}

// `objects` follows a comma already written after the ground, so it must hold at least one object
// and must not begin with a comma. The ground's top is y = 0 and it reaches 150 m each way.
std::string scene(const std::string& objects) {
    return R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [300, 1, 300]}]},)" +
           objects + "]}";
}

// `heading` is in degrees about the y axis, with 0 facing +z. The components given here join those
// of the template: the tests read both the Vehicle and the driver from the same object.
std::string car(const std::string& name, Vec3 p, float heading, const std::string& components = "") {
    return R"({"template": "Car", "name": ")" + name + R"(", "tag": "Untagged", "position": )" + at(p) +
           R"(, "euler": [0, )" + num(heading) + R"(, 0], "components": [)" + components + "]}";
}

// Metres from p to the nearest point of the closed polygon.
float offPath(Vec3 p, const std::vector<Vec3>& points) {
    // Projects p onto each side in the ground plane, ignoring height, and keeps the shortest
    // distance. Clamping holds the nearest point within the side: for a side from (0, 0) to (0,
    // 10) and p at (3, 14), t is cut from 1.4 to 1 and the distance is 5, not 3. Neighbouring
    // points must differ in x or z, since the squared length is a divisor.
    float best = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point back to the first, which makes the polygon closed.
        const Vec3 a = points[i], b = points[(i + 1) % points.size()];
        const Vec3 ab{b.x - a.x, 0, b.z - a.z};
        const float t = std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / ab.sqrLength(), 0.0f, 1.0f);
        const float dx = p.x - (a.x + ab.x * t), dz = p.z - (a.z + ab.z * t);
        best = std::min(best, std::sqrt(dx * dx + dz * dz));
    }
    return best;
}

// Reads the state from the driver's own description, so the tests depend on the same words that
// the dump shows.
std::string state(const WaypointDriver& d) {
    nlohmann::json out;
    d.describe(out);
    return out["state"];
}

// The cars that follow this lane start between W0 and W1 facing +z, so W1 is the first waypoint
// ahead of them.
const std::vector<Vec3> kStraight = {{0, 0, -100}, {0, 0, -60}, {0, 0, 0}, {0, 0, 60}, {0, 0, 120}};

}  // namespace

TEST(WaypointDriverTest, LapsAClosedLoopOfEightWaypointsWithinTwoMetresOfThePath) {
    std::vector<Vec3> loop;
    for (int i = 0; i < 8; ++i) {
        // The points lie on a circle of radius 40 around (0, -40), an eighth of a turn apart: W0
        // is the origin and W2 is (40, 0, -40). The car is measured against the straight sides
        // between them, not the circle.
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
        loop.push_back({40 * std::sin(a), 0, 40 * std::cos(a) - 40});
    }
    TestEngine t{{}, MD_SOURCE_CONTENT};
    // On the line from W7 to W0, heading for W0 (to the right, clockwise seen from above).
    const Vec3 start{(loop[7].x + loop[0].x) / 2, 0.1f, (loop[7].z + loop[0].z) / 2};
    t.load(scene(path("Loop", loop) + "," +
                 car("Taxi", start, 67.5f, R"({"type": "WaypointDriver", "path": "Loop", "targetSpeed": 14})")));
    GameObject* taxi = t->find("Taxi");
    auto* driver = taxi->get<WaypointDriver>();
    // Starting `last` at -1 makes the first reading count as one, so nine means eight changes of
    // waypoint, one for each point of the loop.
    int passed = 0, last = -1;
    float worst = 0, fastest = 0;
    for (int frame = 0; frame < 60 * 60 && passed < 9; ++frame) {
        t.frames(1);
        if (driver->currentWaypoint() != last) {
            ++passed;
            last = driver->currentWaypoint();
        }
        worst = std::max(worst, offPath(taxi->transform().position(), loop));
        fastest = std::max(fastest, taxi->get<pkg::Vehicle>()->speed());
        ASSERT_GT(taxi->transform().up().y, 0.9f) << "on its wheels at frame " << frame;
    }
    EXPECT_GE(passed, 9) << "a whole lap and back at the first waypoint";
    EXPECT_LT(worst, 2.0f);
    EXPECT_GT(fastest, 9.0f) << "it drives, not creeps";
    // A reset would put the car back on the path and could hide that it had failed to drive it.
    EXPECT_EQ(driver->resets(), 0);
}

TEST(WaypointDriverTest, StopsBehindACarStandingInItsLaneAndGoesOnWhenItLeaves) {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    t.load(scene(path("Lane", kStraight) + "," + car("Bus", {0, 0.1f, -90}, 0, R"({"type": "WaypointDriver",
        "path": "Lane", "loop": false, "targetSpeed": 14})") +
                 "," + car("Parked", {0, 0.1f, -20}, 0)));
    GameObject* bus = t->find("Bus");
    GameObject* parked = t->find("Parked");
    auto* driver = bus->get<WaypointDriver>();
    t.run(15);
    // Measured between the two cars' positions. With the parked car at -20, the limits below
    // accept a bus standing between about z = -34.2 and -25.2.
    const float gap = parked->transform().position().z - bus->transform().position().z;
    EXPECT_GT(gap, 4.2f + 1) << "no touching";
    EXPECT_LT(gap, 4.2f + 10) << "close behind it";
    EXPECT_NEAR(bus->get<pkg::Vehicle>()->speed(), 0, 0.3f);
    EXPECT_EQ(state(*driver), "blocked");
    EXPECT_NEAR(parked->transform().position().z, -20, 0.2f) << "not pushed";

    // Moves it 25 m sideways in one step, clear of the lane, so the bus has to notice by itself
    // that the way is free.
    parked->transform().setPosition({25, 0.1f, -20});  // drives off
    t.run(10);
    EXPECT_GT(bus->transform().position().z, 20);
    EXPECT_EQ(state(*driver), "driving");
    // Waiting behind another car must not be taken for being stuck, which would end in a reset.
    EXPECT_EQ(driver->resets(), 0);
}

TEST(WaypointDriverTest, WaitsAtAStopWaypointThenGoesOnOrWaitsForAStartEvent) {
    // A wait of 3 s should end by itself, while 0 means waiting until startDriving is called.
    for (float wait : {3.0f, 0.0f}) {
        SCOPED_TRACE(wait);
        TestEngine t{{}, MD_SOURCE_CONTENT};
        t.load(
            scene(path("Lane", kStraight, 2, R"({"type": "Waypoint", "stop": true, "waitTime": )" + num(wait) + "}") +
                  "," + car("Bus", {0, 0.1f, -90}, 0, R"({"type": "WaypointDriver", "path": "Lane", "loop": false})")));
        GameObject* bus = t->find("Bus");
        auto* driver = bus->get<WaypointDriver>();
        double waited = 0;
        // Ends on the first frame after a wait, or once 5 s of waiting have been counted, which is
        // how the endless wait gets out. If the bus never waits, `waited` stays 0 and both checks
        // below fail.
        for (int frame = 0; frame < 60 * 30 && waited < 5; ++frame) {
            t.frames(1);
            if (state(*driver) == "waiting") waited += 1.0 / 60;
            else if (waited > 0) break;
        }
        if (wait > 0) {
            EXPECT_NEAR(waited, wait, 0.1) << "went on after its wait";
        } else {
            EXPECT_GE(waited, 5) << "still waiting";
            driver->startDriving();
            t.run(1);
        }
        // The stop is W2 at z = 0. The 4.5 m allow for where the bus halts and, in the endless
        // case, for the second it has already driven since the start call.
        EXPECT_NEAR(bus->transform().position().z, 0, 4.5f) << "at the stop when it went on";
        EXPECT_NEAR(bus->transform().position().x, 0, 1);
        t.run(8);
        EXPECT_GT(bus->transform().position().z, 30);
    }
}

TEST(WaypointDriverTest, AStuckDriverBacksOffRetriesAndIsPutBackAtTheLastWaypointItPassed) {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    // It does not watch its lane (senseDistance 0), so it drives into the wall and sticks there.
    t.load(scene(
        path("Lane", kStraight) + "," +
        car("Bus", {0, 0.1f, -90}, 0, R"({"type": "WaypointDriver", "path": "Lane", "loop": false,
                      "senseDistance": 0, "retries": 2})") +
        R"(, {"name": "Wall", "position": [0, 1.5, -30], "components": [{"type": "BoxCollider", "size": [30, 3, 1]}]})"));
    GameObject* bus = t->find("Bus");
    auto* driver = bus->get<WaypointDriver>();
    bool reversed = false;
    // Start values beyond any real position, so the first reading replaces them.
    float furthest = -1e9f, backedTo = 1e9f;
    // Stops at the first reset, so the position checked below is where the bus was put, before it
    // drives off again. The 40 s have to cover the approach and the retries.
    for (int frame = 0; frame < 60 * 40 && driver->resets() == 0; ++frame) {
        t.frames(1);
        const float z = bus->transform().position().z;
        furthest = std::max(furthest, z);
        if (state(*driver) == "reversing") {
            reversed = true;
            backedTo = std::min(backedTo, z);
        }
    }
    EXPECT_TRUE(reversed);
    // The lane runs towards +z, so backing off means a smaller z than the furthest point reached.
    EXPECT_LT(backedTo, furthest - 1) << "backed off from the wall";
    ASSERT_EQ(driver->resets(), 1);
    // The wall stands at z = -30, between W1 at -60 and W2 at 0, so W1 is the last one passed and
    // W2 remains the target.
    EXPECT_NEAR(bus->transform().position().z, -60, 1) << "at W1, the last waypoint passed";
    EXPECT_NEAR(bus->transform().position().x, 0, 0.5f);
    EXPECT_GT(bus->transform().forward().z, 0.99f) << "facing the next one";
    EXPECT_EQ(driver->currentWaypoint(), 2);

    t->find("Wall")->setActive(false);  // the way is clear again
    t.run(12);
    EXPECT_GT(bus->transform().position().z, 10);
    // Still the one reset from before: with the wall gone the bus gets through without another.
    EXPECT_EQ(driver->resets(), 1);
}

TEST(WaypointDriverTest, StopAndStartFromSceneEventsAndTheDumpShowsStateAndWaypoint) {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    t.load(scene(path("Lane", kStraight) + "," +
                 car("Bus", {0, 0.1f, -90}, 0, R"({"type": "WaypointDriver", "path": "Lane", "loop": false,
                      "driveOnStart": false})")));
    GameObject* bus = t->find("Bus");
    auto* driver = bus->get<WaypointDriver>();
    t.run(2);
    EXPECT_EQ(state(*driver), "stopped");
    EXPECT_NEAR(bus->transform().position().z, -90, 0.3f);
    driver->startDriving();
    t.run(5);
    nlohmann::json out;
    driver->describe(out);
    EXPECT_EQ(out["state"], "driving");
    // From z = -90, five seconds take the bus past W1 at -60 but not as far as W2 at 0, so W2 is
    // the one it is heading for.
    EXPECT_EQ(out["waypoint"], 2);
    EXPECT_EQ(out["waypointName"], "W2");
    driver->stopDriving();
    t.run(4);
    EXPECT_NEAR(bus->get<pkg::Vehicle>()->speed(), 0, 0.2f) << "brought to a halt";
    EXPECT_EQ(state(*driver), "stopped");

    // Given no path at all, it halts too rather than drive on with its last pedals.
    driver->startDriving();
    t.run(3);
    // The bus must really be moving, or the halt checked after the path is taken away would prove
    // nothing.
    ASSERT_GT(bus->get<pkg::Vehicle>()->speed(), 5);
    driver->setPath(nullptr);
    t.run(5);
    EXPECT_NEAR(bus->get<pkg::Vehicle>()->speed(), 0, 0.2f);
}

TEST(WaypointDriverTest, TheSameSceneDrivesTheSameWayEveryTime) {
    std::vector<Vec3> ends[2];
    for (int run = 0; run < 2; ++run) {
        TestEngine t{{}, MD_SOURCE_CONTENT};
        // Seeded before loading, so that anything drawn while the scene is set up is the same in
        // both runs too.
        t->random().setSeed(7);
        // The bus comes up behind a slower van in its lane while a third car chases that van, so
        // the comparison covers drivers reacting to one another and not just a lone car on a line.
        t.load(scene(path("Lane", kStraight) + "," +
                     car("Bus", {0, 0.1f, -90}, 0, R"({"type": "WaypointDriver", "path": "Lane", "loop": false})") +
                     "," + car("Van", {0, 0.1f, -70}, 0, R"({"type": "WaypointDriver", "path": "Lane", "loop": false,
                          "targetSpeed": 7})") +
                     "," + car("Patrol", {6, 0.1f, -100}, 0, R"({"type": "ChaseDriver", "target": "Van"})")));
        t.run(15);
        for (const char* name : {"Bus", "Van", "Patrol"}) ends[run].push_back(t->find(name)->transform().position());
    }
    for (size_t i = 0; i < ends[0].size(); ++i) {
        // Compared exactly, without a tolerance: the smallest drift between the runs counts as a
        // failure.
        EXPECT_EQ(ends[0][i].x, ends[1][i].x);
        EXPECT_EQ(ends[0][i].z, ends[1][i].z);
    }
    // Cars that never moved would also match exactly. Index 0 is the bus, which started at z =
    // -90.
    EXPECT_GT(ends[0][0].z, -60) << "they did drive";
}
