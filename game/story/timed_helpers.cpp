/*
 * Runs one-step actions from start or onEnable, with any delay left to a routine or to the
 * engine's timed destroy.
 */
#include "game/story/timed_helpers.h"

#include "packages/uitween/panel_tween.h"

namespace game {

void AnimDelay::start() {
    if (startAtFirstFrame) startRoutine("StartAnim", StartAnim());
}

md::Routine AnimDelay::StartAnim() {
    co_await md::seconds(delay);
    // Looked up after the wait, so the object's components at that moment decide.
    if (auto* tween = gameObject().get<pkg::PanelTween>()) tween->play();
    else log().warning("AnimDelay on " + gameObject().path() + ": the object has no PanelTween to play");
}

void PlayAnimation::onEnable() {
    // Filled afresh on each enabling, so a second enabling plays the same six layers again.
    selectedAnims = {baseLayer, underBody, rightArm, leftArm, upperBody, fullBody};
    if (auto* own = gameObject().get<md::Animator>()) animator = own;
    if (animator) PlayAnims();
}

void PlayAnimation::PlayAnims() {
    // Tested again because PlayAnims is also a registered operation and can run without onEnable.
    if (!animator) return;
    for (size_t layer = 0; layer < selectedAnims.size(); ++layer) {
        const std::string& state = selectedAnims[layer];
        // List position is the layer number: index 2 plays rightArm's state on layer 2.
        animator->play(state.empty() ? kEmptyLayerState : state, static_cast<int>(layer));
    }
    animator->setSpeed(animatorSpeed);
}

void DestroyMeAfter::start() { engine().destroy(gameObject(), DestroyAfter); }

}  // namespace game
