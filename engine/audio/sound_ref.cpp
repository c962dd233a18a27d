/*
 * Converts a sound field between its JSON name and a loaded clip, looking names up in the
 * SoundLibrary.
 */
#include "engine/audio/sound_ref.h"

#include "engine/audio/sound_library.h"

namespace md {

void Codec<SoundRef>::read(SoundRef& v, const json& j, ReadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v = SoundRef();
        return;
    }
    if (!j.is_string()) return expectedError(ctx, "a sound name", j);
    std::string name = j.get<std::string>();
    std::string problem;
    auto clip = SoundLibrary::find(ctx.engine(), name, problem);
    // On an error v keeps the value it had.
    if (!clip) return ctx.error(problem);
    v = SoundRef(name, std::move(clip));
}

// Null reads back as no clip.
json Codec<SoundRef>::write(const SoundRef& v) { return v ? json(v.name()) : json(nullptr); }

}  // namespace md
