#pragma once
// The plain relays of trigger volumes: when an object whose tag counts enters the volume they
// fire their enter event, and their exit event when it leaves. They keep no state and fire every
// time.
#include "game/mission/tag_relay.h"

namespace md {
class Collider;
}

namespace game {

// Hides the respawn button (unless named "_Trigger") before its enter event.
class TriggerSystem : public TagRelay {
public:
    void onTriggerEnter(md::Collider& other) override;
    void onTriggerExit(md::Collider& other) override;

    static void reflect(md::Reflector<TriggerSystem>& r) { reflectRelay(r); }
};

// The same without touching the HUD: for volumes that only switch the scene's objects.
class CarTrigger : public TagRelay {
public:
    void onTriggerEnter(md::Collider& other) override;
    void onTriggerExit(md::Collider& other) override;

    static void reflect(md::Reflector<CarTrigger>& r) { reflectRelay(r); }
};

// Can take away what entered (a crate picked up) once its enter event has run.
class MenuTrigger : public TagRelay {
public:
    bool destroyObj = false;

    void onTriggerEnter(md::Collider& other) override;
    void onTriggerExit(md::Collider& other) override;

    static void reflect(md::Reflector<MenuTrigger>& r) {
        reflectRelay(r);
        r.field<&MenuTrigger::destroyObj>("destroyObj");
    }
};

}  // namespace game
