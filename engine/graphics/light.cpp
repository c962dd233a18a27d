/*
 * Binds the light's two fields to their scene-file keys and picks as sun the first enabled light
 * the engine's search returns.
 */
#include "engine/graphics/light.h"

#include "engine/core/engine.h"
#include "engine/registry/registry.h"

namespace md {

void Light::reflect(Reflector<Light>& r) { r.field<&Light::color>("color").field<&Light::intensity>("intensity"); }

Light* Light::sun(const Engine& engine) {
    for (Light* l : engine.findObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace md
