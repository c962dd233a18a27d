#pragma once
// Chains animated objects of a cut scene: each object's clip calls `AnimStop` when it is done,
// which switches its own controller off and the following objects' controllers on. `Initial`,
// called at the start of a clip, switches off the objects that are not first in the chain.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class CutSceneAnimator : public md::Behaviour {
public:
    std::vector<md::Handle<md::Animator>> AnimToPlay;
    bool InitialAnim = false;
    float AnimSpeed = 1;

    void start() override;
    void Initial();
    void AnimStop();

    static void reflect(md::Reflector<CutSceneAnimator>& r) {
        r.field<&CutSceneAnimator::AnimToPlay>("AnimToPlay")
            .field<&CutSceneAnimator::InitialAnim>("InitialAnim")
            .field<&CutSceneAnimator::AnimSpeed>("AnimSpeed")
            .op<&CutSceneAnimator::Initial>("Initial")
            .op<&CutSceneAnimator::AnimStop>("AnimStop");
    }
};

}  // namespace game
