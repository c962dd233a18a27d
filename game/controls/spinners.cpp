/*
 * Turns objects in two ways: one class hands each chosen axis to a tween on enable, the others add
 * a small rotation every frame, scaled by the frame time so that the speed does not depend on the
 * frame rate.
 */
#include "game/controls/spinners.h"

#include "packages/valuetween/value_tween.h"

namespace game {
namespace {

constexpr float kRotateSeconds = 5;

}  // namespace

void Rotate_Obj::onEnable() {
    if (rotateX)
        pkg::ValueTween::rotateTo(gameObject(), pkg::Axis::X, Rotate_Xvalue, kRotateSeconds, pkg::Ease::Linear);
    if (rotateY)
        pkg::ValueTween::rotateTo(gameObject(), pkg::Axis::Y, Rotate_Yvalue, kRotateSeconds, pkg::Ease::Linear);
    if (rotateZ)
        pkg::ValueTween::rotateTo(gameObject(), pkg::Axis::Z, Rotate_Zvalue, kRotateSeconds, pkg::Ease::Linear);
}

void tazo_rotate::update() {
    const float dt = time().deltaTime();
    transform().rotate({rotate_x * dt, rotate_y * dt, rotate_z * dt}, md::Space::Self);
}

// A multiplier of 3 gives 30 degrees per second.
void RotationHelper::update() { transform().rotate({multiplier * 10 * time().deltaTime(), 0, 0}, md::Space::Self); }

}  // namespace game
