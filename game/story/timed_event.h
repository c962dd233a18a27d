#pragma once
// Fires a scene-configured list of calls a set time after its object is enabled.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class TimedEvent : public md::Behaviour {
public:
    float waitTime = 0;
    md::CustomEvents triggerEvent;

    void onEnable() override;

    static void reflect(md::Reflector<TimedEvent>& r) {
        r.field<&TimedEvent::waitTime>("waitTime").field<&TimedEvent::triggerEvent>("triggerEvent");
    }

private:
    md::Routine _wait();
};

}  // namespace game
