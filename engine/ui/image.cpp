/*
 * Adds the sprite name to what the base graphic reports.
 */
#include "engine/ui/image.h"

#include <nlohmann/json.hpp>

namespace md {

void Image::describe(nlohmann::json& out) const {
    Graphic::describe(out);
    out["sprite"] = sprite;
}

}  // namespace md
