#pragma once
// The built-in shapes a mesh renderer can draw without a mesh file. Each one fits the unit cube
// around its origin, so an object's scale is its size in metres:
//   Box      1 x 1 x 1
//   Plane    1 x 1 in the XZ plane at y = 0, facing up (+Y), one-sided
//   Sphere   diameter 1
//   Cylinder diameter 1, height 1 along Y, closed at both ends
//   Cone     base of diameter 1 at y = -0.5, tip at y = +0.5, closed base
//   Capsule  diameter 0.5, height 1 along Y (two half spheres on a cylinder)
#include <optional>
#include <string_view>
#include <vector>

#include "engine/graphics/mesh_data.h"

namespace md {

enum class PrimitiveShape { Box, Plane, Sphere, Cylinder, Cone, Capsule };

std::optional<PrimitiveShape> primitiveShapeNamed(std::string_view name);
std::vector<std::string> primitiveShapeNames();
MeshData makePrimitiveMesh(PrimitiveShape shape);

}  // namespace md
