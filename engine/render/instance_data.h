#pragma once
// What the renderer sends the GPU for each drawn object: its placement, the matrix that turns
// its normals, and its material's colours. Objects that share a mesh and a picture are drawn
// together in one instanced draw call, each reading its own InstanceData.
#include "engine/graphics/matrix4.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace md {

struct InstanceData {
    float model[16];
    float normalMatrix[9];  // columns: the rotation's axes divided by the scale
    float color[4];
    float emissive[3];
};
static_assert(sizeof(InstanceData) == 32 * sizeof(float));

InstanceData makeInstance(Vec3 position, Quat rotation, Vec3 scale, Color color, Color emissive);

}  // namespace md
