/*
 * Enabling the object schedules up to two independent switches, one for each list whose flag is
 * set.
 */
#pragma once
// Switches two scene-set lists of objects on and off, each after its own delay from the moment
// the object is enabled.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class ActivateDeactive : public md::Behaviour {
public:
    bool _b_Activate = false;
    // Both delays count from the same enabling: with 2 here and 5 for deactivation, an object in
    // both lists shows for 3 s.
    float _f_ActivateAfter = 0;
    std::vector<md::Handle<md::GameObject>> ActivaeObjects;
    bool _b_DeActivate = false;
    float _f_DeActivateAfter = 0;
    std::vector<md::Handle<md::GameObject>> DeActivaeObjects;

    void onEnable() override;
    // Also registered as an op, and it does not look at _b_Activate; the flag decides just whether
    // onEnable schedules it. Empty entries in the list are skipped.
    void ObjectToActivate();
    void ObjectToDeActivate();

    static void reflect(md::Reflector<ActivateDeactive>& r) {
        r.field<&ActivateDeactive::_b_Activate>("_b_Activate")
            .field<&ActivateDeactive::_f_ActivateAfter>("_f_ActivateAfter")
            .field<&ActivateDeactive::ActivaeObjects>("ActivaeObjects")
            .field<&ActivateDeactive::_b_DeActivate>("_b_DeActivate")
            .field<&ActivateDeactive::_f_DeActivateAfter>("_f_DeActivateAfter")
            .field<&ActivateDeactive::DeActivaeObjects>("DeActivaeObjects")
            .op<&ActivateDeactive::ObjectToActivate>("ObjectToActivate")
            .op<&ActivateDeactive::ObjectToDeActivate>("ObjectToDeActivate");
    }
};

}  // namespace game
