/*
 * WaterCollision finds the fire on the struck object and calls Damage, which counts health down
 * and hands over to Dead at zero. Dead sets isDead, which makes later calls of either method do
 * nothing, then starts _wait for the delayed report.
 */
#include "game/mission/fire_collision.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "game/mission/item_on_dead.h"

namespace game {

void FireCollision::Damage() {
    if (isDead) return;
    --health;
    // Tested after the decrement, so 100 health takes 100 hits, and a fire set to 0 goes out on
    // the first.
    if (health <= 0) Dead();
}

void FireCollision::Dead() {
    // A scene event may put a fire out too; it still goes out, and reports, only once.
    if (isDead) return;
    isDead = true;
    if (auto* box = gameObject().get<md::BoxCollider>()) box->setEnabled(false);
    stopFeedingFlames();
    startRoutine("_wait", _wait());
}

void FireCollision::stopFeedingFlames() {
    if (auto* own = gameObject().get<md::ParticleSystem>()) own->setLooping(false);
    // Rebuilt from empty, so pp holds just the systems this call finds.
    pp.clear();
    for (md::ParticleSystem* system : md::ParticleSystem::allIn(gameObject())) {
        system->setLooping(false);
        pp.emplace_back(system);
    }
}

md::Routine FireCollision::_wait() {
    co_await md::seconds(waitTime);
    if (auto* report = gameObject().get<ItemOnDead>()) report->ItemDone();
}

void WaterCollision::onParticleCollision(md::GameObject& struck) {
    if (auto* fire = struck.get<FireCollision>()) fire->Damage();
}

void FireCollision::reflect(md::Reflector<FireCollision>& r) {
    r.field<&FireCollision::health>("health")
        .state<&FireCollision::isDead>("isDead")
        .field<&FireCollision::waitTime>("waitTime")
        .state<&FireCollision::pp>("pp")
        .op<&FireCollision::Damage>("Damage")
        .op<&FireCollision::Dead>("Dead");
}

}  // namespace game
