/*
 * Makes the copy unrotated, then gives it this object's Euler angles; an unset template places
 * nothing.
 */
#include "game/controls/fire_works.h"

namespace game {

void FireWorks::start() {
    if (!objToInstantiate) return;
    md::GameObject* copy = engine().instantiate(objToInstantiate, transform().position(), md::Quat::identity());
    if (copy) copy->transform().setEulerAngles(transform().eulerAngles());
}

}  // namespace game
