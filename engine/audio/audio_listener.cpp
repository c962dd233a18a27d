/*
 * Signs the listener up with the audio system while it is enabled; without one, nothing happens.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace md {

void AudioListener::onEnable() {
    if (AudioSystem* audio = AudioSystem::of(engine())) audio->addListener(*this);
}

void AudioListener::onDisable() {
    if (AudioSystem* audio = AudioSystem::of(engine())) audio->removeListener(*this);
}

}  // namespace md
