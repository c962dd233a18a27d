/*
 * Binds the four fields of a particle look to the keys that scene files use for them.
 */
#include "engine/graphics/particle_look.h"

#include "engine/registry/registry.h"

namespace md {

void ParticleLook::reflect(Reflector<ParticleLook>& r) {
    r.field<&ParticleLook::startColor>("startColor")
        .field<&ParticleLook::endColor>("endColor")
        .field<&ParticleLook::texture>("texture")
        .field<&ParticleLook::additive>("additive");
}

}  // namespace md
