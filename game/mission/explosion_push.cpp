/*
 * Both classes share one push and differ only in what sets it off: a contact tagged "Missile" or a
 * held key.
 */
#include "game/mission/explosion_push.h"

#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace game {

void ExplosionPush::push() {
    log().info("missile agaya");
    // An object without a rigid body gets the log line and no push.
    if (auto* body = gameObject().get<md::Rigidbody>())
        body->addExplosionForce(_f_explosionForce, transform().position(), _f_explosionRadius, _f_liftUpwards,
                                md::ForceMode::Impulse);
}

void GetHitMissile::onCollisionEnter(const md::Collision& contact) {
    if (contact.gameObject->compareTag("Missile")) push();
}

void ExplosionBlast::update() {
    if (input().key(md::Key::A)) push();
}

}  // namespace game
