#pragma once
// The six planes of what a camera sees, taken from its view-projection matrix (OpenGL clip
// space), for skipping objects whose bounding sphere lies wholly outside.
#include <array>

#include "engine/graphics/matrix4.h"
#include "engine/math/vec.h"

namespace md {

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    bool intersectsSphere(Vec3 centre, float radius) const;

private:
    struct Plane {
        Vec3 normal;
        float distance;
    };
    std::array<Plane, 6> planes_;
};

}  // namespace md
