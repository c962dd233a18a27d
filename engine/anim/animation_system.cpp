/*
 * Keeps the enabled animators in a list and advances each by the frame's scaled time. Every
 * animator stores its own list slot, and add ignores one whose slot is already 0 or more.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/scene/content_library.h"

namespace md {

AnimationSystem::AnimationSystem(Engine& engine)
    : controllers_(engine.content() ? engine.content()->folder() : std::filesystem::path(), engine.registry()) {}

AnimationSystem& AnimationSystem::of(Engine& engine) {
    if (auto* s = engine.subsystem<AnimationSystem>()) return *s;
    auto owned = std::make_unique<AnimationSystem>(engine);
    // Taken before the move leaves owned null.
    AnimationSystem& s = *owned;
    engine.addSubsystem(std::move(owned));
    return s;
}

void AnimationSystem::add(Animator& animator) {
    if (animator.systemSlot_ < 0) animators_.add(&animator, animator.systemSlot_);
}

void AnimationSystem::remove(Animator& animator) { animators_.remove(animator.systemSlot_); }

void AnimationSystem::animate(float dt, float /*unscaledDt*/) {
    animators_.each([dt](Component* c) { static_cast<Animator*>(c)->advance(dt); });
    // Waits for the pass to end, since an event fired in it can disable an animator and so remove
    // it.
    animators_.compact([](Component* c) -> int& { return static_cast<Animator*>(c)->systemSlot_; });
}

}  // namespace md
