// The city kit's pieces (content/templates/city/): a car drives over the seams between road tiles
// as over one road, and every part of a piece that a car can run into has a collider there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "packages/vehicle/vehicle.h"
#include "tests/support/test_engine.h"

using md::GameObject;
using md::Vec3;
using md::test::TestEngine;

namespace {

bool isUnder(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The world box of a part's mesh.
void boundsOf(const GameObject& o, const md::MeshRenderer& r, Vec3& lo, Vec3& hi) {
    lo = {1e9f, 1e9f, 1e9f}, hi = {-1e9f, -1e9f, -1e9f};
    for (Vec3 p : r.mesh.get()->positions) {
        Vec3 w = o.transform().transformPoint(p);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
}

template <class F>
void eachObject(GameObject& o, F&& f) {
    f(o);
    for (auto& c : o.children()) eachObject(*c, f);
}

}  // namespace

TEST(CityKit, ACarDrivesOverTheSeamsOfRoadTilesAsOverOneRoad) {
    TestEngine t{{}, MD_SOURCE_CONTENT};
    t.load(R"({"objects": [
        {"template": "city/RoadStraight", "position": [0, 0, 0]}, {"template": "city/RoadStraight", "position": [0, 0, 20]},
        {"template": "city/RoadT", "position": [0, 0, 40]}, {"template": "city/RoadCrossing", "position": [0, 0, 60]},
        {"template": "city/RoadStraight", "position": [0, 0, 80]}, {"template": "city/RoadStraight", "position": [0, 0, 100]},
        {"template": "Car", "name": "Car", "position": [3, 0.2, -6]}]})");
    GameObject* car = t->find("Car");
    auto* vehicle = car->get<pkg::Vehicle>();
    t.run(1.5);  // settles on its springs
    const float restingHeight = car->transform().position().y;
    vehicle->setAccel(1);
    float worstRise = 0;
    int fewestWheels = 4;
    for (int frame = 0; frame < 60 * 12 && car->transform().position().z < 105; ++frame) {
        t.frames(1);
        worstRise = std::max(worstRise, std::abs(car->transform().position().y - restingHeight));
        fewestWheels = std::min(fewestWheels, vehicle->groundedWheels());
    }
    EXPECT_GT(car->transform().position().z, 105) << "crossed five seams";
    EXPECT_EQ(fewestWheels, 4);
    EXPECT_LT(worstRise, 0.02f);
}

TEST(CityKit, EveryPartACarCanRunIntoHasAColliderThere) {
    const char* pieces[] = {"BuildingSmall", "BuildingMedium", "BuildingTall",  "BuildingLong", "Garage",
                            "FireStation",   "Quay",           "ContainerYard", "Tree",         "LampPost",
                            "Barrier",       "TrafficCone",    "Fence",         "Crate"};
    for (const char* name : pieces) {
        TestEngine t{{}, MD_SOURCE_CONTENT};
        t.load(std::string(R"({"objects": [{"template": "city/)") + name + R"(", "name": "Piece"}]})");
        t.frames(1);
        GameObject* piece = t->find("Piece");
        ASSERT_NE(piece, nullptr) << name;
        bool hasCollider = false;
        int parts = 0;
        eachObject(*piece, [&](GameObject& o) {
            hasCollider = hasCollider || o.get<md::Collider>();
            auto* r = o.get<md::MeshRenderer>();
            if (!r || !r->mesh) return;
            Vec3 lo, hi;
            boundsOf(o, *r, lo, hi);
            if (hi.y < 0.3f || lo.y > 1.5f) return;  // under a bumper or over the roof of a car
            ++parts;
            const Vec3 centre = (lo + hi) * 0.5f;
            const Vec3 at{centre.x, std::clamp(centre.y, 0.3f, 1.0f), centre.z};
            // From a metre outside the part, towards its middle, from any of the four sides; trim
            // standing a hand's width proud of a wall counts as the wall.
            bool blocked = false;
            for (Vec3 d : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
                float reach = std::abs(d.x) * (hi.x - lo.x) / 2 + std::abs(d.z) * (hi.z - lo.z) / 2 + 1;
                md::RaycastHit hit;
                if (t->subsystem<md::PhysicsWorld>()->raycast(at - d * reach, d, reach + 0.25f, hit) &&
                    isUnder(&hit.collider->gameObject(), piece))
                    blocked = true;
            }
            EXPECT_TRUE(blocked) << name << ": " << o.name() << " can be driven through";
        });
        EXPECT_TRUE(hasCollider) << name;
        EXPECT_GT(parts, 0) << name;
    }
}
