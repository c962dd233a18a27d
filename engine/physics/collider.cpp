/*
 * Ties a collider component to the physics world: onEnable() finds the world and registers, the
 * setters pass on later changes, and onDisable() removes it. A non-null record_ marks a registered
 * collider, so a setter called before that only stores its value.
 */
#include "engine/physics/collider.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/registry.h"

namespace md {

Collider::~Collider() {
    // Normally gone already through onDisable; a component torn down without it must not leave
    // the world pointing at freed memory.
    if (world_ && record_) world_->bullet().removeCollider(*this);
}

void Collider::setTrigger(bool on) {
    // Setting the same value again must not disturb the world or its contacts.
    if (on == isTrigger_) return;
    isTrigger_ = on;
    // The second argument tells a solid/trigger switch (true) from a change of shape or centre
    // (false).
    if (world_ && record_) world_->bullet().colliderChanged(*this, true);
}

void Collider::setCenter(Vec3 local) {
    center_ = local;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (world_ && record_) world_->bullet().colliderChanged(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const { return record_ && record_->body ? record_->body->rigidbody : nullptr; }

void Collider::onEnable() {
    // Without a PhysicsWorld subsystem this is null and the collider stays unregistered.
    world_ = engine().subsystem<PhysicsWorld>();
    if (world_) world_->bullet().addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->bullet().removeCollider(*this);
}

void Collider::describe(nlohmann::json& out) const {
    out["inWorld"] = record_ != nullptr;
    if (Rigidbody* rb = attachedRigidbody()) out["attachedRigidbody"] = rb->gameObject().path();
}

void Collider::reflect(Reflector<Collider>& r) {
    r.field<&Collider::isTrigger_>("isTrigger").field<&Collider::center_>("center");
}

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

}  // namespace md
