#pragma once
// A bang when its body hits something, as loud as the hit was hard: the closing speed of the
// contact (its relative velocity along the contact normal, taken before the solver parts the
// two) is heard from `minSpeed` (quietly) to `fullSpeed` (at `volume`); slower touches, resting
// and sliding make no sound. A rattle of contacts within `cooldown` seconds sounds once.
//
//   {"type": "ImpactSound", "clip": "impact", "minSpeed": 2, "fullSpeed": 14}
#include <nlohmann/json_fwd.hpp>

#include "engine/audio/sound_ref.h"
#include "engine/core/component.h"

namespace md {

template <class T>
class Reflector;

class ImpactSound : public Component {
public:
    SoundRef clip;
    float minSpeed = 2;    // metres per second
    float fullSpeed = 14;  // metres per second
    float volume = 1;
    float minDistance = 4;
    float maxDistance = 300;
    float cooldown = 0.15f;  // seconds of game time

    // How loud a hit closing at `speed` m/s is, 0..volume.
    float volumeFor(float speed) const;
    float lastHitSpeed() const { return lastSpeed_; }

    std::string problems() const { return clip ? "" : "an ImpactSound needs a clip"; }

    void onCollisionEnter(const Collision& contact) override;
    void describe(nlohmann::json& out) const override;
    static void reflect(Reflector<ImpactSound>& r);

private:
    double lastHitTime_ = -1e9;
    float lastSpeed_ = 0;
};

}  // namespace md
