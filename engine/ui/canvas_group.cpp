/*
 * Keeps an opacity set through the setter within 0 to 1 and reports two group settings.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace md {

void CanvasGroup::setAlpha(float a) { alpha = std::clamp(a, 0.0f, 1.0f); }

void CanvasGroup::describe(nlohmann::json& out) const {
    out["alpha"] = alpha;
    out["interactable"] = interactable;
}

}  // namespace md
