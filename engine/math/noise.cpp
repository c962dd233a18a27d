/*
 * Finds the unit cell around a point, hashes each of its four corners through the shared
 * permutation into a gradient, and blends the four results by smoothed fractions. The table is
 * built at compile time and never written afterwards, so equal inputs give equal outputs.
 */
#include "engine/math/noise.h"

#include <array>
#include <cmath>

namespace md {
namespace {

// A fixed permutation of 0..255, so the noise field is the same in every run.
constexpr std::array<unsigned char, 256> kPermutation = [] {
    std::array<unsigned char, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<unsigned char>(i);
    unsigned seed = 0x5EED1234u;
    for (int i = 255; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        int j = static_cast<int>((seed >> 8) % static_cast<unsigned>(i + 1));
        auto t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    return p;
}();

// Masking wraps negative and large cells, so -1 reads entry 255 and the field repeats every 256
// units.
int perm(int i) { return kPermutation[static_cast<unsigned>(i) & 255u]; }

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without a crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

float lerpf(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float perlinNoise(float x, float y) {
    // Rounding down keeps the fractions in 0..1 for negative input: -0.25 gives cell -1 and
    // fraction 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
    float xf = x - fx, yf = y - fy;
    float u = fade(xf), v = fade(yf);
    int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    float x1 = lerpf(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    float x2 = lerpf(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    // The raw value lies in about -1..1; map it into 0..1.
    float n = (lerpf(x1, x2, v) + 1.0f) * 0.5f;
    return n < 0 ? 0 : (n > 1 ? 1 : n);
}

}  // namespace md
