/*
 * Merges overlapping pointers into one press: the first down fires onPress, the last up fires
 * onRelease and perhaps onClick.
 */
#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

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
    // With two fingers down, the first up takes the count from 2 to 1 and stops here. An up
    // without a down is ignored.
    if (presses_ == 0 || --presses_ > 0) return;
    onReleased();
    onRelease.fire();
    // Checked after the release handlers, so one that disables the button also cancels the click.
    if (!over || !isInteractableHere()) return;
    // Only buttons that do something when clicked tell the UI (for its click sound): a pedal does not.
    if (!onClick.empty())
        if (UiSystem* ui = UiSystem::of(engine())) ui->buttonClicked(*this);
    onClick.fire();
}

void Button::describe(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["look"] = Codec<ButtonLook>::write(look());
}

}  // namespace md
