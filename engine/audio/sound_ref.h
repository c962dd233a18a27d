#pragma once
// A clip as a field: the name a scene gives it ("siren": content/sounds/siren.wav) and the clip
// it names. A name that names no readable clip is a content error; "" or null is no clip.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/registry/codec.h"

namespace md {

class SoundRef {
public:
    SoundRef() = default;
    SoundRef(std::string name, std::shared_ptr<const AudioClip> clip)
        : name_(std::move(name)), clip_(std::move(clip)) {}

    const std::string& name() const { return name_; }
    const AudioClip* get() const { return clip_.get(); }
    const std::shared_ptr<const AudioClip>& shared() const { return clip_; }
    explicit operator bool() const { return clip_ != nullptr; }

private:
    std::string name_;
    std::shared_ptr<const AudioClip> clip_;
};

template <>
struct Codec<SoundRef> {
    static std::string name() { return "sound"; }
    static void read(SoundRef& v, const json& j, ReadContext& ctx);
    static json write(const SoundRef& v);
};

}  // namespace md
