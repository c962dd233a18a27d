/*
 * Binds the settings to their scene-file keys and works out the lighting in force: the first
 * enabled component's values, or SceneLighting's defaults when there is none.
 */
#include "engine/graphics/render_settings.h"

#include "engine/core/engine.h"
#include "engine/registry/registry.h"

namespace md {

void RenderSettings::reflect(Reflector<RenderSettings>& r) {
    r.field<&RenderSettings::ambientColor>("ambientColor")
        .field<&RenderSettings::fog>("fog")
        .field<&RenderSettings::fogColor>("fogColor")
        .field<&RenderSettings::fogStart>("fogStart")
        .field<&RenderSettings::fogEnd>("fogEnd");
}

SceneLighting RenderSettings::current(const Engine& engine) {
    SceneLighting lighting;
    for (RenderSettings* s : engine.findObjectsOfType<RenderSettings>())
        if (s->enabled()) {
            lighting = {s->ambientColor, s->fog, s->fogColor, s->fogStart, s->fogEnd};
            break;
        }
    // A lower picture quality brings the fog nearer.
    lighting.fogStart *= engine.quality().fogDistance;
    // Both distances take the same factor, defaults included: 20 to 100 at 0.5 becomes 10 to 50.
    // Only the copy changes.
    lighting.fogEnd *= engine.quality().fogDistance;
    return lighting;
}

}  // namespace md
