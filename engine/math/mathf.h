#pragma once
// Number helpers whose exact behaviour scripts rely on.
#include <algorithm>
#include <cmath>

namespace md {

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float roundHalfEven(float v) { return std::nearbyint(v); }
inline int roundToIntHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// Floating-point remainder with the sign of the dividend (-7 rem 360 = -7).
inline float floatRemainder(float a, float b) { return std::fmod(a, b); }

inline float clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace md
