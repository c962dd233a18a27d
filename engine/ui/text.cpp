/*
 * Adds the string to what the base graphic reports.
 */
#include "engine/ui/text.h"

#include <nlohmann/json.hpp>

namespace md {

void Text::describe(nlohmann::json& out) const {
    Graphic::describe(out);
    out["text"] = text;
}

}  // namespace md
