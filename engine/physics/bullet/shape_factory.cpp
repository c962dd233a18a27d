/*
 * Builds the Bullet shape for a collider's description, with buildShape() choosing by kind. Boxes,
 * spheres and capsules are complete in themselves, but a static triangle mesh keeps pointing into
 * the vertex and index arrays of its BuiltShape, so these must not be resized or freed while the
 * shape lives.
 */
#include "engine/physics/bullet/shape_factory.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

namespace md {
namespace {

// Bullet keeps a collision margin inside each convex shape; a thin box gets a thinner one so its
// outer size stays what the collider says.
constexpr btScalar kMargin = 0.04f;
// Lower limit for half extents and radii, so a collider of size zero still gets a shape with some
// volume.
constexpr btScalar kSmallest = 0.005f;

std::unique_ptr<btCollisionShape> box(Vec3 half) {
    btVector3 h(std::max(half.x, kSmallest), std::max(half.y, kSmallest), std::max(half.z, kSmallest));
    auto shape = std::make_unique<btBoxShape>(h);
    // A smallest half extent of 0.02 gives a margin of 0.005; one of 1 keeps the full 0.04.
    shape->setMargin(std::min(kMargin, 0.25f * h[h.minAxis()]));
    return shape;
}

std::unique_ptr<btCollisionShape> capsule(float radius, float height, int axis) {
    btScalar r = std::max(radius, kSmallest);
    // Bullet's capsule height leaves out the round ends: height 2 with radius 0.5 gives 1. A
    // height below the diameter gives 0, a sphere.
    btScalar between = std::max(height - 2 * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, between);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, between);
    return std::make_unique<btCapsuleShape>(r, between);
}

void mesh(const ColliderShape& d, bool onBody, BuiltShape& out) {
    // Both pointers must be set, even when the lists are empty.
    const auto& v = *d.vertices;
    const auto& t = *d.triangles;
    out.vertices.reserve(v.size() * 3);
    for (const Vec3& p : v)
        out.vertices.insert(out.vertices.end(), {p.x * d.scale.x, p.y * d.scale.y, p.z * d.scale.z});
    // Bullet's BVH triangle mesh is meant for static geometry, so a moving mesh uses the hull of
    // its vertices and ignores its triangles.
    if (onBody) {
        if (v.empty()) {
            out.shape = std::make_unique<btEmptyShape>();
            return;
        }
        auto hull = std::make_unique<btConvexHullShape>(out.vertices.data(), static_cast<int>(v.size()),
                                                        static_cast<int>(3 * sizeof(btScalar)));
        hull->setMargin(0.01f);
        // Drops points that do not shape the hull, which makes later support queries cheaper.
        hull->optimizeConvexHull();
        out.shape = std::move(hull);
        return;
    }
    if (t.size() < 3) {
        out.shape = std::make_unique<btEmptyShape>();
        return;
    }
    // Copied into `out` before data() is taken, because the vertex array stores raw pointers and
    // not copies.
    out.indices = t;
    out.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(t.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(v.size()), out.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
}

}  // namespace

void buildShape(const ColliderShape& d, bool onBody, BuiltShape& out) {
    switch (d.kind) {
        case ColliderShape::Kind::Box: out.shape = box(d.halfExtents); break;
        case ColliderShape::Kind::Sphere:
            out.shape = std::make_unique<btSphereShape>(std::max(d.radius, kSmallest));
            break;
        case ColliderShape::Kind::Capsule: out.shape = capsule(d.radius, d.height, d.axis); break;
        case ColliderShape::Kind::Mesh: mesh(d, onBody, out); break;
    }
}

}  // namespace md
