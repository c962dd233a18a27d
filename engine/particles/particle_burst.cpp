/*
 * Reads and writes a burst as a JSON object, reporting unknown keys and negative values through
 * the read context.
 */
#include "engine/particles/particle_burst.h"

#include "engine/registry/enum_traits.h"

namespace md {

void Codec<ParticleBurst>::read(ParticleBurst& v, const json& j, ReadContext& ctx) {
    if (!j.is_object()) return expectedError(ctx, "a burst: {\"time\": seconds, \"count\": particles}", j);
    // Filled apart from v, so a key left out takes its default and not v's old value: {"time":
    // 0.5} gives count 10.
    ParticleBurst out;
    for (auto& [key, value] : j.items()) {
        ReadContext::Scope scope(ctx, key);
        if (key == "time") Codec<float>::read(out.time, value, ctx);
        else if (key == "count") Codec<int>::read(out.count, value, ctx);
        else ctx.error(unknownNameMessage("key", key, {"time", "count"}));
    }
    if (out.count < 0) ctx.error("a burst's count cannot be negative");
    if (out.time < 0) ctx.error("a burst's time cannot be negative");
    v = out;
}

json Codec<ParticleBurst>::write(const ParticleBurst& v) { return {{"time", v.time}, {"count", v.count}}; }

}  // namespace md
