#pragma once
// Test scripts shared by the physics and particle tests: a log of every contact callback, and a
// script that destroys or deactivates whatever touches it.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/registry/registry.h"

namespace md::test {

// Every callback as one line: "<label> <callback> obj=<other object> col=<other collider's
// object> rb=<other body's object or none>". A callback that reaches an object whose destroy is
// pending is written as "<label> CALLED WHILE DESTROYED" so the tests can look for it.
struct ContactLog : Behaviour {
    static std::vector<std::string>& lines() {
        static std::vector<std::string> all;
        return all;
    }
    static std::vector<std::string> of(const std::string& label) {
        std::vector<std::string> out;
        for (auto& l : lines())
            if (l.rfind(label + " ", 0) == 0) out.push_back(l);
        return out;
    }

    std::string label;

    void onTriggerEnter(Collider& other) override { note("triggerEnter obj=" + other.gameObject().name()); }
    void onTriggerExit(Collider& other) override { note("triggerExit obj=" + other.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override { note("collisionEnter " + describe(c)); }
    void onCollisionExit(const Collision& c) override { note("collisionExit " + describe(c)); }
    void onParticleCollision(GameObject& struck) override { note("particle obj=" + struck.name()); }

    static void reflect(Reflector<ContactLog>& r) { r.field<&ContactLog::label>("label"); }

private:
    static std::string describe(const Collision& c) {
        return "obj=" + c.gameObject->name() + " col=" + c.collider->gameObject().name() +
               " rb=" + (c.rigidbody ? c.rigidbody->gameObject().name() : std::string("none"));
    }
    void note(const std::string& what) {
        const std::string who = label.empty() ? gameObject().name() : label;
        lines().push_back(who + (gameObject().destroyRequested() ? " CALLED WHILE DESTROYED" : " " + what));
    }
};

// Destroys (or deactivates) the object on the other side of the first solid contact.
struct RemoveOnContact : Behaviour {
    bool deactivate = false;
    void onCollisionEnter(const Collision& c) override {
        if (deactivate) c.gameObject->setActive(false);
        else engine().destroy(*c.gameObject);
    }
    static void reflect(Reflector<RemoveOnContact>& r) { r.field<&RemoveOnContact::deactivate>("deactivate"); }
};

inline void registerContactScripts(Registry& r) {
    r.add<ContactLog>("ContactLog");
    r.add<RemoveOnContact>("RemoveOnContact");
}

}  // namespace md::test
