#pragma once
// Small one-action helpers the levels are sequenced from:
//  - AnimDelay: `StartAnim` plays the open/close tween of its own object `delay` seconds later.
//    Nothing starts it by itself unless `startAtFirstFrame` is set; scene and animation events
//    can call it by name.
//  - PlayAnimation: on every enabling, puts each of the six animation layers of a character into
//    its chosen state ("Null" where the name is empty) and sets the playback speed.
//  - _321: `AnimEnd`, called by the animation on its object when it ends, fires `animEndEvent`.
//  - DestroyMeAfter: removes its own object `DestroyAfter` seconds after its first frame.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class AnimDelay : public md::Behaviour {
public:
    float delay = 0;
    bool startAtFirstFrame = false;

    void start() override;
    md::Routine StartAnim();

    static void reflect(md::Reflector<AnimDelay>& r) {
        r.field<&AnimDelay::delay>("delay")
            .field<&AnimDelay::startAtFirstFrame>("startAtFirstFrame")
            .op<&AnimDelay::StartAnim>("StartAnim");
    }
};

class PlayAnimation : public md::Behaviour {
public:
    static constexpr const char* kEmptyLayerState = "Null";

    // One state per layer, in layer order (layer 0 to 5).
    std::string baseLayer;
    std::string underBody;
    std::string rightArm;
    std::string leftArm;
    std::string upperBody;
    std::string fullBody;
    md::Handle<md::Animator> animator;  // used when the object has no animator of its own
    std::vector<std::string> selectedAnims;
    float animatorSpeed = 1;

    void onEnable() override;
    void PlayAnims();

    static void reflect(md::Reflector<PlayAnimation>& r) {
        r.field<&PlayAnimation::baseLayer>("baseLayer")
            .field<&PlayAnimation::underBody>("underBody")
            .field<&PlayAnimation::rightArm>("rightArm")
            .field<&PlayAnimation::leftArm>("leftArm")
            .field<&PlayAnimation::upperBody>("upperBody")
            .field<&PlayAnimation::fullBody>("fullBody")
            .field<&PlayAnimation::animator>("animator")
            .state<&PlayAnimation::selectedAnims>("selectedAnims")
            .field<&PlayAnimation::animatorSpeed>("animatorSpeed")
            .op<&PlayAnimation::PlayAnims>("PlayAnims");
    }
};

class _321 : public md::Behaviour {
public:
    md::CustomEvents animEndEvent;

    void AnimEnd() { animEndEvent.fire(); }

    static void reflect(md::Reflector<_321>& r) {
        r.field<&_321::animEndEvent>("animEndEvent").op<&_321::AnimEnd>("AnimEnd");
    }
};

class DestroyMeAfter : public md::Behaviour {
public:
    float DestroyAfter = 0;

    void start() override;

    static void reflect(md::Reflector<DestroyMeAfter>& r) { r.field<&DestroyMeAfter::DestroyAfter>("DestroyAfter"); }
};

}  // namespace game
