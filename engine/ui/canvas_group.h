#pragma once
// Settings for an object and everything under it: an opacity that multiplies the drawn opacity
// of each element, whether its buttons can be pressed, and whether its elements catch pointers
// at all. Groups inside groups multiply and combine. A non-interactable group still catches
// pointers (so what lies under it is not pressed either); one that does not block lets pointers
// through to what is underneath.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/registry/registry.h"

namespace md {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void setAlpha(float a);
    void setInteractable(bool on) { interactable = on; }
    void setBlocksRaycasts(bool on) { blocksRaycasts = on; }

    void describe(nlohmann::json& out) const override;

    static void reflect(Reflector<CanvasGroup>& r) {
        r.field<&CanvasGroup::alpha>("alpha")
            .field<&CanvasGroup::interactable>("interactable")
            .field<&CanvasGroup::blocksRaycasts>("blocksRaycasts")
            .op<&CanvasGroup::setAlpha>("setAlpha")
            .op<&CanvasGroup::setInteractable>("setInteractable")
            .op<&CanvasGroup::setBlocksRaycasts>("setBlocksRaycasts");
    }
};

}  // namespace md
