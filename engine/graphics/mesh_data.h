#pragma once
// A triangle mesh as the renderer uploads it: one position, normal and texture coordinate a vertex,
// three indices a triangle. Front faces are wound so that cross(b - a, c - a) points out of the
// surface (the renderer culls the other side).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace md {

struct MeshData {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // The radius of a sphere around the mesh's own origin that holds every vertex, for culling.
    float boundingRadius() const;
};

}  // namespace md
