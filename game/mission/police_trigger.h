#pragma once
// The police catching the player: a scene event calls `Trigger`, which fails the level once, with
// a cause picked at random from `Causes`, and plays the police's caught animation (the animator
// trigger "Hit" on this object). A scene whose PoliceTrigger has no cause is refused when it loads.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class PoliceTrigger : public md::Behaviour {
public:
    std::vector<std::string> Causes;
    bool isCaught = false;

    void Trigger();
    // What is wrong with the causes as the scene sets them ("" when nothing is).
    std::string checkCauses() const;

    static void reflect(md::Reflector<PoliceTrigger>& r) {
        r.field<&PoliceTrigger::Causes>("Causes")
            .state<&PoliceTrigger::isCaught>("isCaught")
            .op<&PoliceTrigger::Trigger>("Trigger")
            .validate<&PoliceTrigger::checkCauses>();
    }
};

}  // namespace game
