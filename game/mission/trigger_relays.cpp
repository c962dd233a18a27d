/*
 * Each relay filters by tag through detects and then fires the matching scene event; they differ
 * in what they do around the enter event.
 */
#include "game/mission/trigger_relays.h"

#include "engine/physics/collider.h"

namespace game {

void TriggerSystem::onTriggerEnter(md::Collider& other) {
    if (!detects(other.gameObject())) return;
    respawnButtonRule();
    TriggerEnterEvent.fire();
}

void TriggerSystem::onTriggerExit(md::Collider& other) {
    if (detects(other.gameObject())) TriggerExitEvent.fire();
}

void CarTrigger::onTriggerEnter(md::Collider& other) {
    if (detects(other.gameObject())) TriggerEnterEvent.fire();
}

void CarTrigger::onTriggerExit(md::Collider& other) {
    if (detects(other.gameObject())) TriggerExitEvent.fire();
}

void MenuTrigger::onTriggerEnter(md::Collider& other) {
    if (!detects(other.gameObject())) return;
    TriggerEnterEvent.fire();
    // Destroyed after the event, so the event's handlers run first. This takes the collider's own
    // object, not its root.
    if (destroyObj) engine().destroy(other.gameObject());
}

void MenuTrigger::onTriggerExit(md::Collider& other) {
    if (detects(other.gameObject())) TriggerExitEvent.fire();
}

}  // namespace game
