#include "game/story/activate_deactive.h"

namespace game {

void ActivateDeactive::onEnable() {
    // Each enabling schedules anew; earlier schedules are not cancelled.
    if (_b_Activate) invoke("ObjectToActivate", _f_ActivateAfter);
    if (_b_DeActivate) invoke("ObjectToDeActivate", _f_DeActivateAfter);
}

void ActivateDeactive::ObjectToActivate() {
    for (auto& o : ActivaeObjects)
        if (o) o->setActive(true);
}

void ActivateDeactive::ObjectToDeActivate() {
    for (auto& o : DeActivaeObjects)
        if (o) o->setActive(false);
}

}  // namespace game
