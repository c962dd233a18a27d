#pragma once
// The push a missile gives: an explosion impulse on the object's own rigid body, centred at the
// object itself, so it mostly lifts it. GetHitMissile pushes when a missile hits; ExplosionBlast
// pushes every frame while the A key is held, to try the values out in a test scene.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class ExplosionPush : public md::Behaviour {
public:
    float _f_explosionForce = 10;
    float _f_explosionRadius = 5;
    float _f_liftUpwards = 0.1f;

    template <class T>
    static void reflectPush(md::Reflector<T>& r) {
        r.template field<&T::_f_explosionForce>("_f_explosionForce")
            .template field<&T::_f_explosionRadius>("_f_explosionRadius")
            .template field<&T::_f_liftUpwards>("_f_liftUpwards");
    }

protected:
    void push();
};

class GetHitMissile : public ExplosionPush {
public:
    void onCollisionEnter(const md::Collision& contact) override;

    static void reflect(md::Reflector<GetHitMissile>& r) { reflectPush(r); }
};

class ExplosionBlast : public ExplosionPush {
public:
    void update() override;

    static void reflect(md::Reflector<ExplosionBlast>& r) { reflectPush(r); }
};

}  // namespace game
