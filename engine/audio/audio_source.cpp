/*
 * Forwards a source's calls to the engine's audio system, which owns the voices; the component
 * keeps only the settings they are made from. Starting a sound needs the source to be active and
 * enabled, while stopping has no such condition, so it also works from the disable and destroy
 * callbacks. The system is looked up at each use and may be absent.
 */
#include "engine/audio/audio_source.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/registry/registry.h"

namespace md {

void AudioSource::reflect(Reflector<AudioSource>& r) {
    r.field<&AudioSource::clip>("clip")
        .field<&AudioSource::volume>("volume")
        .field<&AudioSource::pitch>("pitch")
        .field<&AudioSource::loop>("loop")
        .field<&AudioSource::playOnAwake>("playOnAwake")
        .field<&AudioSource::spatial>("spatial")
        .field<&AudioSource::minDistance>("minDistance")
        .field<&AudioSource::maxDistance>("maxDistance")
        .field<&AudioSource::dopplerLevel>("dopplerLevel")
        .field<&AudioSource::channel>("channel")
        .op<&AudioSource::Play>("Play")
        .op<&AudioSource::Stop>("Stop")
        .op<&AudioSource::PlayOneShot>("PlayOneShot")
        .op<&AudioSource::setVolume>("setVolume")
        .op<&AudioSource::setPitch>("setPitch");
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    if (AudioSystem* audio = AudioSystem::of(engine())) audio->play(*this);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::of(engine())) audio->stop(*this);
}

// The name is resolved before playOneShot checks that the source is enabled, so a wrong name is
// logged even on a disabled source, while a good one plays nothing there.
void AudioSource::PlayOneShot(const std::string& clipName) {
    std::string problem;
    auto found = SoundLibrary::find(&engine(), clipName, problem);
    if (!found) {
        // An event's argument is only a string to the scene check, so the name is checked here.
        engine().log().warning("PlayOneShot on " + gameObject().name() + ": " + problem);
        return;
    }
    playOneShot(SoundRef(clipName, std::move(found)));
}

void AudioSource::playOneShot(const SoundRef& oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot) return;
    if (AudioSystem* audio = AudioSystem::of(engine())) audio->playOneShot(*this, oneShot.shared(), volumeScale);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = AudioSystem::of(engine());
    return audio && audio->isPlaying(*this);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() { Stop(); }

// A stop that follows another does nothing, as the main voice is then no longer in the audio
// system's list.
void AudioSource::onDestroy() { Stop(); }

void AudioSource::describe(nlohmann::json& out) const { out["playing"] = isPlaying(); }

}  // namespace md
