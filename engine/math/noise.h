#pragma once

namespace md {

// Two-dimensional Perlin noise, smooth in both coordinates, with values in about 0..1
// (0.5 at whole-number lattice points).
float perlinNoise(float x, float y);

}  // namespace md
