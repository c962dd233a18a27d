/*
 * Turns a control layout into its stored name and back, and puts it on a level's HUD. The names
 * are the stored form, so controlSchemeFromName searches with controlSchemeName and the two cannot
 * drift apart. No layout is remembered here: shownControlScheme works it out from the wheel's
 * visibility and the level manager's tilt flag, both set by applyControlScheme.
 */
#include "game/level/control_layout.h"

#include <string>

#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "packages/crossinput/axis_touch_button.h"

namespace game {

// Changing a name makes choices already stored under it read as none.
std::string_view controlSchemeName(ControlScheme scheme) {
    switch (scheme) {
        case ControlScheme::Wheel: return "wheel";
        case ControlScheme::Tilt: return "tilt";
        default: return "buttons";
    }
}

// The match is exact, capitals included; any other text gives no layout.
std::optional<ControlScheme> controlSchemeFromName(std::string_view name) {
    for (ControlScheme s : {ControlScheme::Buttons, ControlScheme::Wheel, ControlScheme::Tilt})
        if (controlSchemeName(s) == name) return s;
    return std::nullopt;
}

std::optional<ControlScheme> storedControlScheme(const md::Settings& settings) {
    return controlSchemeFromName(settings.getString(kControlSchemeKey));
}

void storeControlScheme(md::Settings& settings, ControlScheme scheme) {
    settings.setString(kControlSchemeKey, controlSchemeName(scheme));
}

void applyControlScheme(UIController& hud, ControlScheme scheme) {
    // The player's choice is kept for the other levels; this one stays on its own layout.
    if (auto fixed = controlSchemeFromName(hud.fixedControlScheme)) scheme = *fixed;
    const bool tilt = scheme == ControlScheme::Tilt;
    if (hud.GM) hud.GM->useTilt = tilt;
    if (hud.steeringWheel) hud.steeringWheel->setActive(scheme == ControlScheme::Wheel);
    // Under tilt both the wheel and the arrows are hidden.
    if (hud.steeringArrows) hud.steeringArrows->setActive(scheme == ControlScheme::Buttons);
    // The switch shows the icon of the layout its next press goes to, as `Switch` leaves it.
    if (hud.SwitchButton)
        if (auto* icon = hud.SwitchButton->gameObject().get<md::Image>())
            icon->sprite = tilt ? hud.CarButtons : hud.Tilt;
    for (auto* pedal : {&hud.tiltBreakBtn, &hud.tiltRaceBtn})
        if (*pedal) (*pedal)->gameObject().setActive(tilt);
    for (auto* pedal : {&hud.BreakBtn, &hud.RaceBtn})
        if (*pedal) (*pedal)->gameObject().setActive(!tilt);
}

ControlScheme shownControlScheme(const UIController& hud) {
    // Asked before the tilt flag, so a visible wheel wins. A wheel under a hidden parent does not
    // count.
    if (hud.steeringWheel && hud.steeringWheel->activeInHierarchy()) return ControlScheme::Wheel;
    if (hud.GM && hud.GM->useTilt) return ControlScheme::Tilt;
    return ControlScheme::Buttons;
}

}  // namespace game
