#pragma once
// The game's random source: seedable, and the same sequence on every machine for a seed, so that
// headless runs reproduce exactly. Whole-number ranges exclude the upper bound; float ranges
// include both ends.
#include <cstdint>

namespace md {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);

    // Uniform in [lo, hi); returns lo when hi <= lo.
    int range(int lo, int hi);
    // Uniform in [lo, hi], both ends reachable.
    float range(float lo, float hi);
    // Uniform in [0, 1].
    float value() { return range(0.0f, 1.0f); }

    uint64_t nextBits();

private:
    uint64_t state_[4]{};
};

}  // namespace md
