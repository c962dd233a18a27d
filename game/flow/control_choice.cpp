/*
 * Stores the chosen scheme in the settings, where pending looks for it, so a valid choice also
 * ends the need to ask. An unknown name is logged and changes nothing, which leaves the panel open
 * for another press.
 */
#include "game/flow/control_choice.h"

#include "game/flow/menu_controllers.h"
#include "game/level/control_layout.h"

namespace game {

bool ControlChoice::pending() const { return !storedControlScheme(settings()); }

void ControlChoice::open() {
    if (Panel) Panel->setActive(true);
}

void ControlChoice::choose(const std::string& scheme) {
    auto chosen = controlSchemeFromName(scheme);
    if (!chosen) {
        log().warning("ControlChoice: no control scheme \"" + scheme + "\" (buttons, wheel or tilt)");
        return;
    }
    storeControlScheme(settings(), *chosen);
    if (Panel) Panel->setActive(false);
    if (auto* menu = engine().findObjectOfType<MenuControllers>()) menu->openMainMenu();
}

}  // namespace game
