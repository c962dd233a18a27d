#pragma once
// Fires the water jet puts out. Each hit report of the jet's particles on a fire takes one point
// of its health; at zero the fire stops feeding its flames (they burn out by themselves), stops
// being a target, and `waitTime` later reports itself done through its ItemOnDead.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class ParticleSystem;
}

namespace game {

class FireCollision : public md::Behaviour {
public:
    int health = 100;
    bool isDead = false;
    float waitTime = 2;
    std::vector<md::Handle<md::ParticleSystem>> pp;

    void Damage();
    void Dead();
    md::Routine _wait();

    static void reflect(md::Reflector<FireCollision>& r);

private:
    void stopFeedingFlames();
};

// On the water jet's particle system (with particle collisions and hit reports on): every object
// its particles hit that is a fire takes one hit; anything else is ignored.
class WaterCollision : public md::Behaviour {
public:
    void onParticleCollision(md::GameObject& struck) override;
};

}  // namespace game
