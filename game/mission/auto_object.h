#pragma once
// A timed prop: a set time after its object is enabled it switches a smoke effect and another
// object on (`Active` or `DeActivate` set) or off (both clear), may then switch its own object
// off, and may win the level after a second delay unless the level is already over. Both waits
// run on this object, so switching it off (also by `Deactivate_This`) ends a pending win.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class AutoObject : public md::Behaviour {
public:
    float Time = 0;
    md::Handle<md::GameObject> Object;
    md::Handle<md::GameObject> Smoke;
    bool Active = false;
    bool DeActivate = false;
    bool Deactivate_This = false;
    bool Check_Win = false;
    float Time_ToWin = 0;

    void onEnable() override;

    static void reflect(md::Reflector<AutoObject>& r) {
        r.field<&AutoObject::Time>("Time")
            .field<&AutoObject::Object>("Object")
            .field<&AutoObject::Smoke>("Smoke")
            .field<&AutoObject::Active>("Active")
            .field<&AutoObject::DeActivate>("DeActivate")
            .field<&AutoObject::Deactivate_This>("Deactivate_This")
            .field<&AutoObject::Check_Win>("Check_Win")
            .field<&AutoObject::Time_ToWin>("Time_ToWin");
    }

private:
    md::Routine Deactivate();
    md::Routine Win();
};

}  // namespace game
