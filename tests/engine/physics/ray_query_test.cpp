// The nearest hit of a ray, found nearest object first (nearestRayHit), against Bullet's own walk
// of every object the ray's bounds meet: on a ground of overlapping pieces, as the level kit lays
// them, both must name the same collider with the same figures to the last bit, or the cars'
// wheels would drive differently.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/query_callbacks.h"
#include "engine/physics/bullet/records.h"
#include "engine/physics/physics_world.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

// A block with a road slab sunk into it, a kerb turned across the road, two tiles that overlap
// with their tops level (rays through both meet two equal hits), a ramp turned about x (its
// bounds hold much it does not), a trigger, a sphere, a triangle mesh and a body of two boxes
// (a compound shape).
const char* kGround = R"({"objects": [
    {"name": "Block", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "size": [12, 2, 12]}]},
    {"name": "Road", "position": [0, 0.05, 0], "components": [{"type": "BoxCollider", "size": [12, 0.2, 3]}]},
    {"name": "Kerb", "position": [1, 0.2, 0], "euler": [0, 30, 0],
     "components": [{"type": "BoxCollider", "size": [0.3, 0.2, 8]}]},
    {"name": "TileA", "position": [-3, 0.25, 3], "components": [{"type": "BoxCollider", "size": [3, 0.1, 3]}]},
    {"name": "TileB", "position": [-2, 0.25, 3.5], "components": [{"type": "BoxCollider", "size": [3, 0.1, 3]}]},
    {"name": "Ramp", "position": [3, 0.3, -3], "euler": [20, 10, 0],
     "components": [{"type": "BoxCollider", "size": [2, 0.4, 4]}]},
    {"name": "Zone", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true}]},
    {"name": "Ball", "position": [-3, 0.5, -3], "components": [{"type": "SphereCollider", "radius": 0.8}]},
    {"name": "Mesh", "position": [4, 0.1, 4], "components": [{"type": "MeshCollider",
     "vertices": [[-2, 0, -2], [2, 0.5, -2], [-2, 0, 2], [2, 0.5, 2]], "triangles": [0, 2, 1, 1, 2, 3]}]},
    {"name": "Crate", "position": [-4, 1.5, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
     {"type": "BoxCollider", "size": [1, 1, 1]}], "children": [
        {"name": "Lid", "position": [0, 0.6, 0], "components": [{"type": "BoxCollider", "size": [1.2, 0.2, 1.2]}]}]}
]})";

bool sameBits(btScalar a, btScalar b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

TEST(RayQuery, NearestFirstFindsWhatBulletsOwnWalkFindsOnOverlappingPieces) {
    TestEngine t;
    t.load(kGround);
    t.frames(1);
    BulletWorld& bullet = t->subsystem<PhysicsWorld>()->bullet();
    const btCollisionWorld& world = bullet.dynamics();
    struct Sweep {
        const char* what;
        btVector3 along;  // each ray from its start point
    };
    const Sweep sweeps[] = {
        {"down, as a wheel casts", {0, -4, 0}},
        {"slanting", {1.5f, -4, -0.7f}},
        {"low across the pieces", {5, -0.3f, 2}},
        {"from below", {0.2f, 5, 0.1f}},
    };
    int hits = 0, pieces = 0;
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.what);
        for (float x = -6; x <= 6; x += 0.173f)
            for (float z = -6; z <= 6; z += 0.191f) {
                const btVector3 from(x, s.along.y() > 0 ? -1.9f : 2.5f, z), to = from + s.along;
                QueryFilter filter;
                ClosestRayCallback walked(filter, from, to), nearest(filter, from, to);
                world.rayTest(from, to, walked);
                nearestRayHit(world, nearest);
                ASSERT_EQ(walked.hasHit(), nearest.hasHit()) << x << ", " << z;
                if (!walked.hasHit()) continue;
                ++hits;
                ASSERT_EQ(walked.collider, nearest.collider)
                    << x << ", " << z << ": " << walked.collider->collider->gameObject().name() << " or "
                    << nearest.collider->collider->gameObject().name();
                ASSERT_TRUE(sameBits(walked.m_closestHitFraction, nearest.m_closestHitFraction)) << x << ", " << z;
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(sameBits(walked.normal[i], nearest.normal[i])) << x << ", " << z;
                if (walked.collider->collider->gameObject().name() != "Block") ++pieces;
            }
    }
    EXPECT_GT(hits, 5000);
    EXPECT_GT(pieces, 1000) << "the rays meet the pieces, not only the block";
}

TEST(RayQuery, AStaticColliderFollowsItsParentsWhenTheyMove) {
    // The physics sync skips a collider whose chain of transforms has not changed; a move of
    // its grandparent, a turn of its parent, or a new parent must still carry it along.
    TestEngine t;
    t.load(R"({"objects": [
        {"name": "Yard", "children": [{"name": "Stack", "children": [
            {"name": "Crate", "position": [0, 0, 10], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]}]},
        {"name": "Truck", "position": [30, 0, 0]}]})");
    PhysicsWorld& physics = *t->subsystem<PhysicsWorld>();
    auto crateAt = [&](Vec3 where) {
        RaycastHit hit;
        return physics.raycast(where + Vec3{0, 5, 0}, {0, -1, 0}, 10, hit) &&
               hit.collider->gameObject().name() == "Crate";
    };
    t.frames(1);
    EXPECT_TRUE(crateAt({0, 0, 10}));
    t.object("Yard").transform().setPosition({5, 0, 0});
    t.frames(1);
    EXPECT_TRUE(crateAt({5, 0, 10}));
    EXPECT_FALSE(crateAt({0, 0, 10}));
    t.object("Stack").transform().setLocalEulerAngles({0, 90, 0});  // +z turns to +x
    t.frames(1);
    EXPECT_TRUE(crateAt({15, 0, 0}));
    t.object("Crate").setParent(&t.object("Truck"), false);  // keeps its local placement
    t.frames(1);
    EXPECT_TRUE(crateAt({30, 0, 10}));
}
