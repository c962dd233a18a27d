#include "game/story/cut_scene_anim_event.h"

#include "engine/anim/animator.h"

namespace game {

void CutSceneAnimEvent::start() { startRoutine("ChangeEvent", ChangeEvent()); }

md::Routine CutSceneAnimEvent::ChangeEvent() {
    co_await md::seconds(WaitTime);
    if (auto* animator = gameObject().get<md::Animator>()) animator->setFloat(EventName, Value);
}

void CutSceneStopAnim::start() { startRoutine("StopAnim", StopAnim()); }

md::Routine CutSceneStopAnim::StopAnim() {
    co_await md::seconds(TimeToStop);
    // Still enabled at speed 0: the object holds the pose of this moment.
    if (auto* animator = gameObject().get<md::Animator>()) animator->setSpeed(0);
}

}  // namespace game
