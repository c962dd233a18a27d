#include "engine/math/random.h"

namespace md {
namespace {

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::setSeed(uint64_t seed) {
    for (auto& s : state_) s = splitmix(seed);
}

// xoshiro256**: small, fast, and its output is fixed by the seed alone.
uint64_t Random::nextBits() {
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = nextBits();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::range(float lo, float hi) {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both ends reachable.
    constexpr uint32_t kMax = (1u << 24) - 1;
    float t = static_cast<float>(static_cast<uint32_t>(nextBits() >> 40)) / static_cast<float>(kMax);
    return lo + (hi - lo) * t;
}

}  // namespace md
