#pragma once
// The first run's choice of controls, between the splash and the main menu: three buttons, each
// with a picture of its layout (the steering arrows, the steering wheel, tilting), whose press
// stores the layout as "ControlScheme" and opens the main menu. Once a layout is stored the menu
// goes straight on; the settings panel changes it later. Sits on an object that stays active, so
// the menu finds it by type, and shows and hides its `Panel`.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class ControlChoice : public md::Behaviour {
public:
    md::Handle<md::GameObject> Panel;

    // Whether the player still has to choose.
    bool pending() const;
    void open();
    // "buttons", "wheel" or "tilt" (a button's argument).
    void choose(const std::string& scheme);

    static void reflect(md::Reflector<ControlChoice>& r) {
        r.field<&ControlChoice::Panel>("Panel").op<&ControlChoice::choose>("choose");
    }
};

}  // namespace game
