#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/ui_layout.h"

namespace md {

bool Button::isInteractableHere() const { return interactable && groupsAllowInteraction(gameObject()); }

ButtonLook Button::look() const {
    if (!isInteractableHere()) return ButtonLook::Disabled;
    return isPressed() ? ButtonLook::Pressed : ButtonLook::Normal;
}

void Button::onPointerDown(const PointerEventData&) {
    if (presses_++ > 0) return;
    onPressed();
    onPress.fire();
}

void Button::onPointerUp(const PointerEventData&, bool over) {
    if (presses_ == 0 || --presses_ > 0) return;
    onReleased();
    onRelease.fire();
    if (over && isInteractableHere()) onClick.fire();
}

void Button::describe(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["look"] = Codec<ButtonLook>::write(look());
}

}  // namespace md
