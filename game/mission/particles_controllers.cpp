/*
 * Each run of the routine plays one pause and one burst, then starts the next run, so the cycle
 * goes on with a newly drawn pause.
 */
#include "game/mission/particles_controllers.h"

#include "engine/anim/animator.h"

namespace game {

void ParticlesControllers::onEnable() { startRoutine("particlesControl", particlesControl()); }

md::Routine ParticlesControllers::particlesControl() {
    // The upper bound is left out, giving whole pauses of 3 to 7 s.
    co_await md::seconds(static_cast<float>(random().range(3, 8)));
    burst(true);
    co_await md::seconds(5);
    burst(false);
    startRoutine("particlesControl", particlesControl());
}

void ParticlesControllers::burst(bool on) {
    if (on && obj) obj->setActive(true);
    if (animator) animator->setSpeed(on ? 1.0f : 0.0f);
    // Hidden last, once the animation is frozen.
    if (!on && obj) obj->setActive(false);
}

void ParticlesControllers::reflect(md::Reflector<ParticlesControllers>& r) {
    r.field<&ParticlesControllers::obj>("obj").field<&ParticlesControllers::animator>("animator");
}

}  // namespace game
