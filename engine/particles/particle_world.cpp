/*
 * Holds non-owning pointers to the registered particle systems and steps each active one with the
 * engine's physics world.
 */
#include "engine/particles/particle_world.h"

#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/physics/physics_world.h"

namespace md {

void ParticleWorld::add(ParticleSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleWorld::remove(ParticleSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void ParticleWorld::fixedStep(float dt) {
    if (systems_.empty()) return;
    PhysicsWorld* physics = engine_.subsystem<PhysicsWorld>();
    // A step can run scripts that add or remove systems, which would invalidate a loop over
    // systems_ itself; a handle whose system is gone tests false.
    stepping_.assign(systems_.begin(), systems_.end());
    for (const Handle<ParticleSystem>& s : stepping_)
        if (s && s->isActiveAndEnabled()) s->step(dt, physics);
    stepping_.clear();
}

}  // namespace md
