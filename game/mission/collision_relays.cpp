/*
 * Solid contacts are filtered by tag, and those that count become events, a failed level or a
 * prompt. The two tag relays share the tag test and the respawn button rule they inherit, and
 * apply that rule before firing the enter event. The last class filters nothing and only logs.
 */
#include "game/mission/collision_relays.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"

namespace game {

void OnCollisionSystem::onCollisionEnter(const md::Collision& contact) {
    log().info(contact.gameObject->name());
    if (!detects(*contact.gameObject)) return;
    respawnButtonRule();
    TriggerEnterEvent.fire();
}

void OnCollisionSystem::onCollisionExit(const md::Collision& contact) {
    if (detects(*contact.gameObject)) TriggerExitEvent.fire();
}

void CollisionAbleObjects::onCollisionEnter(const md::Collision& contact) {
    md::GameObject& other = *contact.gameObject;
    log().info(other.name());
    if (!detects(other)) return;
    log().info("us k ander tou agaya");
    respawnButtonRule();
    // Fired before the object is retagged below, so listeners still see the tag that counted.
    TriggerEnterEvent.fire();
    if (ThisObjectIs == ObjectIs::Helicopter) {
        helicopterHit(other);
    } else {
        log().info("Rides functionality");
        other.setTag("Untagged");
    }
}

void CollisionAbleObjects::helicopterHit(md::GameObject& other) {
    log().info("Helicopter functionality");
    if (GameManager::GM) {
        // The timer stops before the fail sequence runs. Without a level manager there is no fail,
        // but the HUD and tag steps below still happen.
        GameManager::GM->timer(false);
        GameManager::GM->callLevelFail("You collided With HeliCopter");
    }
    // The fail sequence has just hidden the in-level HUD; it stays shown under the fail panel.
    if (UIController::UC && UIController::UC->InGame) UIController::UC->InGame->setActive(true);
    other.setTag("Untagged");
}

void CollisionAbleObjects::onCollisionExit(const md::Collision& contact) {
    // Tests the tag as it is now: after a hit it is "Untagged", so the exit event fires only if
    // that tag counts too.
    if (detects(*contact.gameObject)) TriggerExitEvent.fire();
}

void OnCollision::onCollisionEnter(const md::Collision& contact) {
    if (!contact.gameObject->compareTag("Player") || !Prompt) return;
    if (!Prompt->activeInHierarchy()) Prompt->setActive(true);
}

void OtherColliderGameobjectName::onTriggerEnter(md::Collider& other) {
    log().info("Trigger : " + other.gameObject().name());
}

void OtherColliderGameobjectName::onCollisionEnter(const md::Collision& contact) {
    log().info("Trigger : " + contact.gameObject->name());
}

}  // namespace game
