#pragma once
// The engine's pull across its speed range: points of (rpm, share of the peak torque), in rising
// rpm order, joined by straight lines and held flat beyond the first and the last point.
#include <vector>

#include "engine/math/vec.h"

namespace pkg {

// The share of the peak torque at `rpm`; 1 for an empty curve.
float torqueShare(const std::vector<md::Vec2>& curve, float rpm);

}  // namespace pkg
