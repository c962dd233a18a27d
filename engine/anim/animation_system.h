#pragma once
// The engine's animation step: once a frame, after the late updates (step 6 of the frame, with
// the UI's animation), every enabled animator on an active object advances by the frame's scaled
// time. It also keeps the content's animation controllers, read once and shared.
#include "engine/anim/controller_library.h"
#include "engine/core/engine.h"
#include "engine/core/hook_list.h"

namespace md {

class Animator;

class AnimationSystem : public Subsystem {
public:
    explicit AnimationSystem(Engine& engine);

    // The engine's animation system. Scenes can be read before the frame's subsystems are
    // installed (the content check does), so one is installed here when there is none yet.
    static AnimationSystem& of(Engine& engine);

    ControllerLibrary& controllers() { return controllers_; }

    // Animators join while enabled and active in the hierarchy; a pass sees those present when it began.
    void add(Animator& animator);
    void remove(Animator& animator);
    size_t running() const { return animators_.size(); }

    void animate(float dt, float unscaledDt) override;

private:
    ControllerLibrary controllers_;
    HookList animators_;
};

}  // namespace md
