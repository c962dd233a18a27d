/*
 * Works out what a curve's value is at a moment of its clip, and which moment that is for a state
 * that has played a while. Sampling knows nothing of looping, so callers pass state time through
 * localTime first.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace md {

const char* animPropertyName(AnimProperty p) {
    switch (p) {
        case AnimProperty::Position: return "position";
        case AnimProperty::Euler: return "euler";
        case AnimProperty::Scale: return "scale";
        case AnimProperty::Active: return "active";
    }
    return "?";
}

Vec3 AnimCurve::sample(double t) const {
    if (times.empty()) return {};
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    // The first key after t; the one before it starts the span t is in.
    size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    // Here t lies strictly between the end keys, so next is at least 1. Keys at 1 and 3 with t 1.5
    // give k 0.25.
    size_t prev = next - 1;
    double span = times[next] - times[prev];
    float k = span > 0 ? static_cast<float>((t - times[prev]) / span) : 1.0f;
    return lerp(values[prev], values[next], k);
}

bool AnimCurve::sampleFlag(double t) const {
    if (times.empty()) return false;
    size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    return values[next == 0 ? 0 : next - 1].x != 0;
}

double AnimClip::localTime(double stateTime) const {
    if (length <= 0) return 0;
    if (!loop) return std::min(stateTime, length);
    // With length 2, a state time of 5 gives 1, and exactly 2 gives 0.
    return std::fmod(stateTime, length);
}

}  // namespace md
