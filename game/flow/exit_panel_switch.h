#pragma once
// Shows the exit prompt's panel for as long as an exit request is open. The prompt itself only
// freezes and releases the game; the panel's buttons call its `exitclose` and `Quit`, and this
// switch hides the panel again once the request is closed. Runs while the game is frozen.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class exit;

class ExitPanelSwitch : public md::Behaviour {
public:
    md::Handle<exit> prompt;
    md::Handle<md::GameObject> panel;

    void lateUpdate() override;

    static void reflect(md::Reflector<ExitPanelSwitch>& r) {
        r.field<&ExitPanelSwitch::prompt>("prompt").required().field<&ExitPanelSwitch::panel>("panel").required();
    }
};

}  // namespace game
