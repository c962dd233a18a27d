#include "engine/render/instance_data.h"

#include <cmath>

namespace md {
namespace {

// Normals follow the inverse transpose of the model matrix; for rotation * scale that is the
// rotation with each axis divided by its scale (the renderer normalises afterwards).
float inverseOf(float s) { return std::fabs(s) > 1e-8f ? 1.0f / s : 0.0f; }

}  // namespace

InstanceData makeInstance(Vec3 position, Quat rotation, Vec3 scale, Color color, Color emissive) {
    InstanceData d{};
    Matrix4 m = Matrix4::trs(position, rotation, scale);
    for (size_t i = 0; i < 16; ++i) d.model[i] = m.m[i];
    const Vec3 axes[3] = {rotation * Vec3::right() * inverseOf(scale.x), rotation * Vec3::up() * inverseOf(scale.y),
                          rotation * Vec3::forward() * inverseOf(scale.z)};
    for (size_t c = 0; c < 3; ++c) {
        d.normalMatrix[c * 3 + 0] = axes[c].x;
        d.normalMatrix[c * 3 + 1] = axes[c].y;
        d.normalMatrix[c * 3 + 2] = axes[c].z;
    }
    d.color[0] = color.r;
    d.color[1] = color.g;
    d.color[2] = color.b;
    d.color[3] = color.a;
    d.emissive[0] = emissive.r;
    d.emissive[1] = emissive.g;
    d.emissive[2] = emissive.b;
    return d;
}

}  // namespace md
