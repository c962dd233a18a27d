// The path follower: through every waypoint in order on a smooth curve at an even speed, facing
// along it, with each waypoint's events; once or looping; holding at a stop. And the helicopter
// template riding it: rotors turning, and its searchlight a trigger volume that sees a car.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "packages/motion/path_follower.h"
#include "tests/support/test_engine.h"

using namespace md;
using pkg::PathFollower;

namespace {

// Writes down the marks it is given, in order.
class Recorder : public Behaviour {
public:
    std::vector<int> marks;
    int ticks = 0;
    void mark(int m) { marks.push_back(m); }
    // Takes no argument, so it only counts how often the follower's own event fires; mark also
    // tells which waypoint fired.
    void tick() { ++ticks; }
    // The ground is left out by name, so the list holds only the other things that enter the
    // trigger, once for each entry.
    void onTriggerEnter(Collider& other) override {
        if (other.gameObject().name() != "Ground") seen.push_back(other.gameObject().name());
    }
    std::vector<std::string> seen;
    // The names given here are the ones the scene text uses in its "op" fields to reach these
    // methods.
    static void reflect(Reflector<Recorder>& r) { r.op<&Recorder::mark>("mark").op<&Recorder::tick>("tick"); }
};

// Three corners lie at height 5 and the last at 8, so the path also climbs and a level boat can be
// told from one that pitches with it.
const std::vector<Vec3> kSquare = {{0, 5, 0}, {30, 5, 0}, {30, 5, 30}, {0, 8, 30}};

// A route of `points`, each waypoint telling the recorder its number; `stopAt` holds for `wait`.
std::string route(const std::vector<Vec3>& points, int stopAt = -1, float wait = 0) {
    // Every waypoint carries `wait`, but "stop" is true only where the index equals `stopAt`; the
    // default of -1 matches none.
    std::string out = R"({"name": "Route", "children": [)";
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3 p = points[i];
        if (i) out += ",";
        out += R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" + std::to_string(p.x) + "," +
               std::to_string(p.y) + "," + std::to_string(p.z) + R"(], "components": [{"type": "Waypoint", "stop": )" +
               (static_cast<int>(i) == stopAt ? "true" : "false") + R"(, "waitTime": )" + std::to_string(wait) +
               R"(, "reachedEvent": [{"target": "Log", "type": "Recorder", "op": "mark", "arg": )" + std::to_string(i) +
               "}]}]}";
    }
    return out + "]}";
}

class PathFollowerTest : public ::testing::Test {
protected:
    // Recorder is registered before any scene is loaded, so the scene text can name it as a
    // component type.
    PathFollowerTest() : t([](Registry& r) { r.add<Recorder>("Recorder"); }, MD_SOURCE_CONTENT) {}

    // `follower` is pasted in as the last entries of the object list, so it may hold several
    // objects parted by commas. `log` stays null until this has run.
    void load(const std::string& follower, int stopAt = -1, float wait = 0) {
        t.load(R"({"objects": [{"name": "Log", "components": [{"type": "Recorder"}]},)" + route(kSquare, stopAt, wait) +
               "," + follower + "]}");
        log = t->find("Log")->get<Recorder>();
    }
    // `fields` lands straight after the speed, so it must be empty or begin with a comma. The end
    // marks 99, which no waypoint number here reaches, so one list shows the order of both.
    std::string mover(const std::string& fields) {
        return R"({"name": "Boat", "components": [{"type": "PathFollower", "path": "Route", "speed": 10)" + fields +
               R"(, "waypointEvent": [{"target": "Log", "type": "Recorder", "op": "tick"}],
                  "finishedEvent": [{"target": "Log", "type": "Recorder", "op": "mark", "arg": 99}]}]})";
    }

    test::TestEngine t;
    Recorder* log = nullptr;
};

}  // namespace

TEST_F(PathFollowerTest, PassesThroughItsWaypointsInOrderSmoothlyAndEvenlyWithTheirEvents) {
    load(mover(R"(, "loop": false)"));
    GameObject* boat = t->find("Boat");
    std::vector<float> closest(kSquare.size(), 1e9f);
    Vec3 last = kSquare[0];
    float slowest = 1e9f, fastest = 0, worstFacing = 1;
    // Twenty seconds of frames: the three legs are a little over 90 long, about 9 s at speed 10,
    // which leaves time to see it rest at the end.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        t.frames(1);
        const Vec3 p = boat->transform().position();
        for (size_t i = 0; i < kSquare.size(); ++i) closest[i] = std::min(closest[i], distance(p, kSquare[i]));
        const Vec3 moved = p - last;
        // The first frame, frames without movement and the one on which it finishes are skipped,
        // as a part step would spoil the slowest speed.
        if (moved.length() > 1e-4f && frame > 0 && boat->get<PathFollower>()->playing()) {
            slowest = std::min(slowest, moved.length() * 60);
            fastest = std::max(fastest, moved.length() * 60);
            // The climb is dropped before comparing, since the boat stays level; a dot product of
            // 0.95 allows about 18 degrees between heading and travel.
            const Vec3 level{moved.x, 0, moved.z};
            worstFacing = std::min(worstFacing, dot(boat->transform().forward(), level.normalized()));
        }
        last = p;
    }
    // Sampled once a frame, so within a frame's travel.
    for (size_t i = 0; i < kSquare.size(); ++i) EXPECT_LT(closest[i], 10.0f / 60) << "through waypoint " << i;
    EXPECT_EQ(log->marks, (std::vector<int>{0, 1, 2, 3, 99})) << "each waypoint once, in order, then the end";
    EXPECT_EQ(log->ticks, 4);
    EXPECT_GT(slowest, 9.5f);
    EXPECT_LT(fastest, 10.5f) << "even speed along the curve";
    EXPECT_GT(worstFacing, 0.95f) << "facing along the path";
    EXPECT_GT(boat->transform().up().y, 0.999f) << "level";
    EXPECT_FALSE(boat->get<PathFollower>()->playing());
    EXPECT_LT(distance(boat->transform().position(), kSquare.back()), 1e-3f) << "stays at the end";
}

TEST_F(PathFollowerTest, ALoopGoesRoundAgainAndAStopHoldsItForItsWait) {
    load(mover(""), 2, 3);
    auto* follower = t->find("Boat")->get<PathFollower>();
    t.frames(1);
    const float lap = follower->length();
    // The straight sides add up to 30 + 30 + 30.15 + 30.15, about 120.3, and a curve through the
    // same corners cannot be shorter.
    ASSERT_GT(lap, 120);
    // Two laps, each with a 3 s hold at P2.
    t.run(2 * (lap / 10 + 3) + 0.5);
    // Waypoint 0 marks at the start and again as each lap closes; the spare half second carries
    // the boat past the second return but not as far as waypoint 1.
    EXPECT_EQ(log->marks, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    nlohmann::json out;
    follower->describe(out);
    EXPECT_EQ(out["laps"], 2);
    EXPECT_EQ(out["waypoint"], 0);

    follower->pause();
    const Vec3 at = t->find("Boat")->transform().position();
    t.run(1);
    EXPECT_EQ(t->find("Boat")->transform().position(), at) << "paused by an event";
}

TEST_F(PathFollowerTest, TheHelicopterFliesItsRouteWithItsRotorsTurningAndItsSearchlightSeesACar) {
    // The override puts a Recorder on the template's own searchlight, so that object's trigger
    // entries are written down apart from those of "Log".
    load(R"({"template": "Helicopter", "name": "Chopper", "components": [{"type": "PathFollower", "path": "Route",
                "speed": 12}],
             "overrides": [{"path": "Searchlight", "components": [{"type": "Recorder"}]}]},
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
            {"template": "Car", "name": "Car", "position": [20, 0.1, -40]})");
    GameObject* chopper = t->find("Chopper");
    GameObject* rotor = chopper->findChild("Rotor");
    t.frames(2);
    const Quat before = rotor->transform().localRotation();
    t.run(0.1);
    // The local rotation leaves out the helicopter's own turning. A value under 0.9 means the
    // rotor's forward is at least about 26 degrees off its old line, in either direction.
    EXPECT_LT(std::abs(dot(before * Vec3::forward(), rotor->transform().localRotation() * Vec3::forward())), 0.9f)
        << "spinning";
    auto* light = chopper->findChild("Searchlight")->get<Recorder>();
    t.run(1);
    EXPECT_TRUE(light->seen.empty()) << "the car stands far from the beam";
    // Straight under the beam, which shines down ahead of the helicopter from 5 m up.
    const Vec3 lit = chopper->transform().position() + chopper->transform().forward() * 3;
    t->find("Car")->transform().setPosition({lit.x, 0.1f, lit.z});
    // At speed 12 three frames move the helicopter only 0.6, so the car is still under the beam
    // when the entry is reported.
    t.frames(3);
    EXPECT_EQ(light->seen, std::vector<std::string>{"Car"});
    EXPECT_TRUE(chopper->get<PathFollower>()->playing());
}
