#include "game/story/cut_scene_random_animation.h"

#include "engine/math/random.h"

namespace game {

namespace {
constexpr const char* kCounter = "Counter";
}

void CutSceneRandomAnimation::start() {
    Anim = gameObject().get<md::Animator>();
    // Without an int "Counter" nothing can change, and a value that never leaves 0 would start
    // the routine over and over within one frame.
    if (!Anim) return;
    if (!Anim->hasParameter(kCounter)) {
        log().warning("CutSceneRandomAnimation on \"" + gameObject().name() +
                      "\": the animation controller has no int parameter \"Counter\"");
        return;
    }
    startRoutine("Change_Anim", Change_Anim());
}

int CutSceneRandomAnimation::Random_Num(int previous) {
    int drawn = 0;
    do drawn = random().range(1, 5);
    while (drawn == previous);
    return drawn;
}

md::Routine CutSceneRandomAnimation::Change_Anim() {
    if (!Anim) co_return;  // the controller was removed since
    Previous = Anim->getInteger(kCounter);
    if (Previous != 0) co_await md::seconds(7);
    if (!Anim) co_return;
    Anim->setInteger(kCounter, Random_Num(Previous));
    startRoutine("Change_Anim", Change_Anim());
}

}  // namespace game
