#pragma once
// Varies a looping cut-scene animation: the controller's int parameter "Counter" gets a new value
// from 1 to 4 every 7 seconds, never the same twice in a row (its transitions pick the clip).
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class CutSceneRandomAnimation : public md::Behaviour {
public:
    md::Handle<md::Animator> Anim;
    int Previous = 0;

    void start() override;
    // A whole number from 1 to 4 other than `previous`.
    int Random_Num(int previous);

    static void reflect(md::Reflector<CutSceneRandomAnimation>& r) {
        r.state<&CutSceneRandomAnimation::Anim>("Anim")
            .state<&CutSceneRandomAnimation::Previous>("Previous")
            .op<&CutSceneRandomAnimation::Random_Num>("Random_Num");
    }

private:
    md::Routine Change_Anim();
};

}  // namespace game
