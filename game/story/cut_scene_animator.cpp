/*
 * Passes playback along a chain of animation controllers by toggling their enabled flags.
 */
#include "game/story/cut_scene_animator.h"

namespace game {

void CutSceneAnimator::start() {
    if (auto* animator = gameObject().get<md::Animator>()) animator->setSpeed(AnimSpeed);
}

void CutSceneAnimator::Initial() {
    // The first link must keep playing, so it is left untouched.
    if (InitialAnim) return;
    if (auto* animator = gameObject().get<md::Animator>()) {
        animator->setEnabled(false);
        animator->setSpeed(AnimSpeed);
    }
}

void CutSceneAnimator::AnimStop() {
    if (auto* animator = gameObject().get<md::Animator>()) animator->setEnabled(false);
    // Empty entries are skipped; several entries start together.
    for (const auto& next : AnimToPlay)
        if (next) next->setEnabled(true);
}

}  // namespace game
