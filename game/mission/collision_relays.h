#pragma once
// Relays of solid collisions. The tag they test is the other body's object's (the object of its
// rigid body when it has one, otherwise its collider's).
#include <cstdint>

#include "engine/registry/enum_traits.h"
#include "game/mission/tag_relay.h"

namespace md {
class Collider;
struct Collision;
}  // namespace md

namespace game {

// Logs every contact's other object, then, for the tags that count, hides the respawn button
// (unless named "_Trigger") and fires its enter event.
class OnCollisionSystem : public TagRelay {
public:
    void onCollisionEnter(const md::Collision& contact) override;
    void onCollisionExit(const md::Collision& contact) override;

    static void reflect(md::Reflector<OnCollisionSystem>& r) { reflectRelay(r); }
};

enum class ObjectIs : std::uint8_t { Helicopter = 0, Rides = 1 };

// Something the player must not run into: a helicopter fails the level, a ride only reports the
// hit. Either way the player's object is retagged "Untagged", so it reacts once.
class CollisionAbleObjects : public TagRelay {
public:
    ObjectIs ThisObjectIs = ObjectIs::Helicopter;

    void onCollisionEnter(const md::Collision& contact) override;
    void onCollisionExit(const md::Collision& contact) override;

    static void reflect(md::Reflector<CollisionAbleObjects>& r) {
        reflectRelay(r);
        r.field<&CollisionAbleObjects::ThisObjectIs>("ThisObjectIs");
    }

private:
    void helicopterHit(md::GameObject& other);
};

// Shows `Prompt` when the player's vehicle bumps into this object and the prompt is not shown.
class OnCollision : public md::Behaviour {
public:
    md::Handle<md::GameObject> Prompt;

    void onCollisionEnter(const md::Collision& contact) override;

    static void reflect(md::Reflector<OnCollision>& r) { r.field<&OnCollision::Prompt>("Prompt"); }
};

// A test scenes' aid: logs the name of whatever enters its volume or touches it.
class OtherColliderGameobjectName : public md::Behaviour {
public:
    void onTriggerEnter(md::Collider& other) override;
    void onCollisionEnter(const md::Collision& contact) override;
};

}  // namespace game

template <>
struct md::EnumTraits<game::ObjectIs> {
    static constexpr const char* typeName = "ObjectIs";
    static constexpr std::pair<const char*, game::ObjectIs> values[] = {{"Helicopter", game::ObjectIs::Helicopter},
                                                                        {"Rides", game::ObjectIs::Rides}};
};
