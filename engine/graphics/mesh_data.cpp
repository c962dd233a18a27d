/*
 * Compares squared lengths and takes one root at the end; no vertices gives 0.
 */
#include "engine/graphics/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace md {

float MeshData::boundingRadius() const {
    float r2 = 0;
    for (const Vec3& p : positions) r2 = std::max(r2, p.sqrLength());
    return std::sqrt(r2);
}

}  // namespace md
