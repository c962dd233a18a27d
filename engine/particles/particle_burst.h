#pragma once
// A burst: `count` particles at once, `time` seconds into each cycle of a particle system. In
// scene files: {"time": 0.5, "count": 30}.
#include <string>

#include "engine/registry/codec.h"

namespace md {

struct ParticleBurst {
    float time = 0;
    int count = 10;
    bool operator==(const ParticleBurst&) const = default;
};

template <>
struct Codec<ParticleBurst> {
    static std::string name() { return "burst"; }
    static void read(ParticleBurst& v, const json& j, ReadContext& ctx);
    static json write(const ParticleBurst& v);
};

}  // namespace md
