/*
 * Looks inputs up by name without adding entries: an unset float gives the caller's fallback, an
 * unset texture a default-constructed Texture.
 */
#include "engine/graphics/effect_material.h"

namespace md {

float EffectMaterial::getFloat(std::string_view name, float otherwise) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? otherwise : it->second;
}

Texture EffectMaterial::getTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Texture{} : it->second;
}

}  // namespace md
