/*
 * Turns collision reports into one-shot sounds at the contact point. Each contact passes through a
 * closing speed, the cooldown check and volumeFor; a hit that survives all three is recorded for
 * describe and played through the engine's AudioSystem, if there is one.
 */
#include "engine/audio/impact_sound.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "engine/registry/registry.h"

namespace md {

void ImpactSound::reflect(Reflector<ImpactSound>& r) {
    r.field<&ImpactSound::clip>("clip")
        .field<&ImpactSound::minSpeed>("minSpeed")
        .field<&ImpactSound::fullSpeed>("fullSpeed")
        .field<&ImpactSound::volume>("volume")
        .field<&ImpactSound::minDistance>("minDistance")
        .field<&ImpactSound::maxDistance>("maxDistance")
        .field<&ImpactSound::cooldown>("cooldown")
        .validate<&ImpactSound::problems>();
}

float ImpactSound::volumeFor(float speed) const {
    if (speed < minSpeed) return 0;
    // Keeps the division below from meeting a zero or negative range; a speed that gets this far
    // then plays at full volume.
    if (fullSpeed <= minSpeed) return volume;
    // A floor, so the softest hit that counts is still heard.
    constexpr float kSoftest = 0.15f;
    // With the defaults, 8 m/s gives a share of 6 / 12 = 0.5 and a volume of 0.15 + 0.85 * 0.5 =
    // 0.575.
    float share = std::clamp((speed - minSpeed) / (fullSpeed - minSpeed), 0.0f, 1.0f);
    return volume * (kSoftest + (1 - kSoftest) * share);
}

void ImpactSound::onCollisionEnter(const Collision& contact) {
    float along = std::abs(dot(contact.relativeVelocity, contact.normal));
    // Without a usable normal the projection would come out near zero, so the whole relative speed
    // counts instead.
    float speed = contact.normal.length() > 0.5f ? along : contact.relativeVelocity.length();
    double now = engine().time().time();
    if (now - lastHitTime_ < cooldown) return;
    float loud = volumeFor(speed);
    if (loud <= 0) return;
    // Stamped only for audible hits: a touch too soft to hear doesn't start the cooldown and mute
    // a real bang after it.
    lastHitTime_ = now;
    lastSpeed_ = speed;
    if (AudioSystem* audio = AudioSystem::of(engine()))
        audio->playAt(clip.shared(), contact.point, loud, minDistance, maxDistance);
}

void ImpactSound::describe(nlohmann::json& out) const { out["lastHitSpeed"] = lastSpeed_; }

}  // namespace md
