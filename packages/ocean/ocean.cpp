/*
 * Computes the sea height from position and game time alone, keeping no state between calls.
 */
#include "packages/ocean/ocean.h"

#include <cmath>
#include <numbers>

namespace pkg {

float Ocean::waterHeight(md::Vec3 world) const {
    if (waveHeight == 0 || waveLength <= 0) return seaLevel;
    const float heading = waveHeading * std::numbers::pi_v<float> / 180;
    const float along = world.x * std::sin(heading) + world.z * std::cos(heading);
    const float travelled = waveSpeed * static_cast<float>(engine().time().time());
    // With waveLength 20, a point 5 metres ahead of travelled sits on a crest.
    const float phase = 2 * std::numbers::pi_v<float> * (along - travelled) / waveLength;
    return seaLevel + waveHeight * std::sin(phase);
}

}  // namespace pkg
