/*
 * Keeps an object's AudioSource in step with the ParticleSystem beside it: awake looks both up
 * once, and lateUpdate compares emission with playback each frame and corrects any difference.
 */
#include "engine/audio/emitter_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/registry.h"

namespace md {

void EmitterSound::reflect(Reflector<EmitterSound>& r) { r.validate<&EmitterSound::problems>(); }

std::string EmitterSound::problems() const {
    if (!gameObject().get<AudioSource>()) return "an EmitterSound needs an AudioSource on its object";
    if (!gameObject().get<ParticleSystem>()) return "an EmitterSound needs a ParticleSystem on its object";
    return "";
}

void EmitterSound::awake() {
    source_ = Handle<AudioSource>(gameObject().get<AudioSource>());
    system_ = Handle<ParticleSystem>(gameObject().get<ParticleSystem>());
}

void EmitterSound::lateUpdate() {
    if (!source_ || !system_) return;
    bool emitting = system_->isActiveAndEnabled() && system_->isEmitting();
    // Calls go out only when the two states differ, so a playing clip isn't restarted each frame,
    // while a source that has fallen silent during emission is started again.
    if (emitting && !source_->isPlaying()) source_->Play();
    if (!emitting && source_->isPlaying()) source_->Stop();
}

}  // namespace md
