#pragma once
// What the trigger and collision relays share: the list of tags that count, the enter and exit
// events a scene wires, and the rule by which most of them hide the HUD's respawn button.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class TagRelay : public md::Behaviour {
public:
    std::vector<std::string> tagsToDetect;
    md::CustomEvents TriggerEnterEvent;
    md::CustomEvents TriggerExitEvent;

    // An exact, case-sensitive match of the object's tag against `tagsToDetect`; an empty list
    // makes the relay inert.
    bool detects(const md::GameObject& other) const;

    template <class T>
    static void reflectRelay(md::Reflector<T>& r) {
        r.template field<&T::tagsToDetect>("tagsToDetect")
            .template field<&T::TriggerEnterEvent>("TriggerEnterEvent")
            .template field<&T::TriggerExitEvent>("TriggerExitEvent");
    }

protected:
    // Hides the HUD's respawn button unless this relay's object is named exactly "_Trigger": a
    // level names its checkpoint volumes so when the button must stay.
    void respawnButtonRule() const;
};

}  // namespace game
