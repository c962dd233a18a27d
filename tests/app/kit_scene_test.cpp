// The level kit's test ground played for 120 s headless through the executable: the traffic
// keeps to its loop road, the police stay on the field and on their wheels while they chase the
// getaway round the ring, the helicopter and the getaway go round their routes, and the fire
// truck's jet has put its fire out. (How fast it runs is measured in bench/kit_scene_bench.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/dumped_state.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"

namespace {

using json = nlohmann::json;

struct Point {
    double x, z;
};

class KitScene : public md::test::FolderTest {
protected:
    void SetUp() override {
        md::test::FolderTest::SetUp();
        md::test::GameRun run =
            md::test::runGame({"--headless", "--scene", "Kit-Test", "--seconds", "120", "--seed", "5", "--data-dir",
                               (dir / "data").string(), "--dump", (dir / "dump.json").string()});
        ASSERT_EQ(run.status, 0) << run.output;
        dump = md::test::readDump(dir / "dump.json");
    }
    const json& object(const std::string& path) const {
        if (const json* o = md::test::dumpedObject(dump, path)) return *o;
        ADD_FAILURE() << "no " << path;
        return empty;
    }
    json component(const std::string& path, const std::string& type) const {
        return md::test::dumpedComponent(object(path), type);
    }
    std::vector<Point> path(const std::string& name) const {
        std::vector<Point> out;
        for (const auto& o : dump["objects"]) {
            const std::string p = o["path"];
            if (p.rfind(name + "/", 0) == 0) out.push_back({o["position"][0], o["position"][2]});
        }
        return out;
    }
    // Metres from an object to the nearest point of a closed path.
    double offPath(const std::string& objectPath, const std::vector<Point>& points) const {
        const json& at = object(objectPath)["position"];
        const double px = at[0], pz = at[2];
        double best = 1e9;
        for (size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i], b = points[(i + 1) % points.size()];
            const double dx = b.x - a.x, dz = b.z - a.z;
            const double t = std::clamp(((px - a.x) * dx + (pz - a.z) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
            best = std::min(best, std::hypot(px - a.x - dx * t, pz - a.z - dz * t));
        }
        return best;
    }

    json dump;
    json empty;
};

}  // namespace

TEST_F(KitScene, TwoMinutesOfTrafficPoliceHelicopterAndFireTruckEndWithEveryCarOnItsRoad) {
    const std::vector<Point> town = path("TownLoop");
    ASSERT_GT(town.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        const std::string car = "Traffic" + std::to_string(k);
        SCOPED_TRACE(car);
        EXPECT_LT(offPath(car, town), 4) << "on the 10 m loop road";
        json driver = component(car, "WaypointDriver");
        EXPECT_NE(driver["state"], "reversing");
        EXPECT_GT(component(car, "Vehicle")["groundedWheels"], 2) << "on its wheels";
    }
    const std::vector<Point> ring = path("Ring");
    for (const char* police : {"Police0", "Police1"}) {
        SCOPED_TRACE(police);
        EXPECT_LT(offPath(police, ring), 25) << "on or near the ring road";
        EXPECT_GT(object(police)["position"][1].get<double>(), -1) << "still on the field";
        EXPECT_EQ(component(police, "ChaseDriver")["state"], "chasing");
        EXPECT_LT(component(police, "ChaseDriver")["targetDistance"].get<double>(), 40) << "close behind";
    }
    EXPECT_GE(component("Getaway", "PathFollower")["laps"].get<int>(), 1);
    EXPECT_GE(component("Chopper", "PathFollower")["laps"].get<int>(), 1);
    EXPECT_TRUE(component("Fire", "FireCollision")["fields"]["isDead"].get<bool>());
    EXPECT_TRUE(component("FireEngine/Turret", "WaterTurret")["spraying"].get<bool>());
}
