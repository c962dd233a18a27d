#pragma once
// Engine-private (includes Bullet). Our maths and Bullet's carry the same numbers: positions and
// quaternions (x, y, z, w) go straight across. Bullet's formulas do not depend on handedness, so
// a rotation means the same in both.
#include <btBulletDynamicsCommon.h>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace md {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(Quat q, Vec3 p) { return btTransform(toBt(q), toBt(p)); }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace md
