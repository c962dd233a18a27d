#pragma once
// Plays its object's AudioSource while its object's ParticleSystem emits, and stops it when the
// system stops: a fire crackles until it is put out, a water jet hisses while it sprays. Give
// the source a looping clip with `playOnAwake` false.
//
//   {"type": "AudioSource", "clip": "fire_crackle", "loop": true, "playOnAwake": false},
//   {"type": "EmitterSound"}
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace md {

class AudioSource;
class ParticleSystem;

template <class T>
class Reflector;

class EmitterSound : public Component {
public:
    // Both partners on the same object.
    std::string problems() const;
    static void reflect(Reflector<EmitterSound>& r);

    void awake() override;
    void lateUpdate() override;

private:
    Handle<AudioSource> source_;
    Handle<ParticleSystem> system_;
};

}  // namespace md
