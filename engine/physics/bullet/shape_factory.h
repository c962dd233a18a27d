#pragma once
// Engine-private (includes Bullet): turns a collider's shape description into a Bullet shape.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/collider.h"

namespace md {

// A Bullet shape and the data it points into (a triangle mesh's vertex and index arrays).
struct BuiltShape {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> shape;  // declared last: goes first
};

// Fills a fresh `out`. `onBody`: the shape moves with a rigid body, so a mesh becomes its convex hull.
void buildShape(const ColliderShape& description, bool onBody, BuiltShape& out);

}  // namespace md
