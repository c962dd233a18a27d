/*
 * Drag events and the per-frame update both move one stored angle, and the holder id decides which
 * may: while a pointer holds the wheel, update returns at once. Either way showTurn then writes
 * the angle to the transform, and value derives the steering share from it.
 */
#include "packages/steering/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/ui/ui_system.h"
#include "packages/crossinput/cross_input.h"

namespace pkg {

// With maxAngle 200, an angle of 50 reads 0.25; a maxAngle of 0 reads 0 instead of dividing by it.
float SteeringWheel::value() const { return maxAngle > 0 ? md::clamp(angle_ / maxAngle, -1, 1) : 0; }

bool SteeringWheel::pointerAngle(const md::PointerEventData& e, float& degrees) const {
    md::UiSystem* ui = md::UiSystem::of(engine());
    auto centre = ui ? ui->canvasPivot(gameObject()) : std::nullopt;
    if (!centre) return false;
    md::Vec2 d = e.canvasPosition - *centre;
    if (d.x * d.x + d.y * d.y < 4.0f) return false;  // within 2 canvas units of the centre
    degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
    return true;
}

void SteeringWheel::onPointerDown(const md::PointerEventData& e) {
    if (held()) return;
    holder_ = e.pointerId;
    // A press on the centre yields no angle, so the first readable drag only sets the reference
    // and the wheel does not jump.
    hasLastAngle_ = pointerAngle(e, lastPointerAngle_);
}

void SteeringWheel::onPointerDrag(const md::PointerEventData& e) {
    if (e.pointerId != holder_) return;
    float now = 0;
    if (!pointerAngle(e, now)) return;
    if (hasLastAngle_) {
        // The shorter way round from the last angle; counter-clockwise is a left turn.
        float change = std::remainder(now - lastPointerAngle_, 360.0f);
        // From 170 to -170 the raw -340 becomes 20, so the angle drops by 20.
        angle_ = std::clamp(angle_ - change, -maxAngle, maxAngle);
        showTurn();
    }
    lastPointerAngle_ = now;
    hasLastAngle_ = true;
}

void SteeringWheel::onPointerUp(const md::PointerEventData& e, bool) {
    if (e.pointerId == holder_) holder_ = kNobody;
}

void SteeringWheel::update() {
    if (held()) return;
    const float dt = engine().time().deltaTime();
    const float follow = followAxis.empty() ? 0 : md::clamp(CrossInput::of(engine()).axis(followAxis), -1, 1);
    // An axis at exactly 0 counts as let go, which selects returnSpeed.
    if (follow != 0) angle_ = md::moveTowards(angle_, follow * maxAngle, followSpeed * dt);
    else if (angle_ != 0) angle_ = md::moveTowards(angle_, 0, returnSpeed * dt);
    else return;
    showTurn();
}

void SteeringWheel::showTurn() {
    md::Vec3 e = transform().localEulerAngles();
    // Negated because positive z turns counter-clockwise, while angle_ is positive to the right.
    transform().setLocalEulerAngles({e.x, e.y, -angle_});
}

void SteeringWheel::describe(nlohmann::json& out) const {
    out["value"] = value();
    out["held"] = held();
}

}  // namespace pkg
