#pragma once
// An effect that comes and goes by itself: every 3 to 7 s its object shows for 5 s with its
// animation running, then hides with the animation frozen where it stood.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Animator;
}

namespace game {

class ParticlesControllers : public md::Behaviour {
public:
    md::Handle<md::GameObject> obj;
    md::Handle<md::Animator> animator;

    void onEnable() override;
    md::Routine particlesControl();

    static void reflect(md::Reflector<ParticlesControllers>& r);

private:
    void burst(bool on);
};

}  // namespace game
