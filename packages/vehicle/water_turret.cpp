/*
 * Turns a turret from drag and axis input and runs a particle jet while a spray control is held.
 * Each update gathers the input, passes the new angles through `aim`, which clamps and stores
 * them, and `pose` then writes them to the transforms. The stored angles are the source of truth,
 * so a rotation set on these objects elsewhere is overwritten at the next `pose`.
 */
#include "packages/vehicle/water_turret.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/ui_system.h"
#include "packages/crossinput/cross_input.h"

namespace pkg {
namespace {

// A virtual axis past this counts as held.
constexpr float kHeld = 0.5f;

}  // namespace

void WaterTurret::awake() { pose(); }

// This flag outlasts the frame and is ORed with the player's controls, so `stopSpray` does not cut
// the jet while the player still holds a control.
void WaterTurret::startSpray() { sprayHeldByEvent_ = true; }
void WaterTurret::stopSpray() { sprayHeldByEvent_ = false; }
void WaterTurret::setPlayerControls(bool on) { playerControls = on; }

void WaterTurret::aim(float yawDegrees, float pitchDegrees) {
    yaw_ = md::clamp(yawDegrees, -yawLimit, yawLimit);
    pitch_ = md::clamp(pitchDegrees, pitchMin, pitchMax);
    pose();
}

// An empty name reads as 0, which leaves that control out.
float WaterTurret::axis(const std::string& name) const {
    return name.empty() ? 0 : CrossInput::of(engine()).axis(name);
}

void WaterTurret::update() {
    const float dt = time().deltaTime();
    bool held = sprayHeldByEvent_;
    if (playerControls) {
        followDrag();
        // Runs after `followDrag`, so it adds to the angles the drag has just set. At full axis,
        // 90 degrees a second over a 0.02 s frame turns 1.8 degrees.
        aim(yaw_ + axis(turnAxis) * turnSpeed * dt, pitch_ + axis(pitchAxis) * turnSpeed * dt);
        held = held || (sprayKey != md::Key::None && input().key(sprayKey)) || axis(sprayAxis) > kHeld;
    } else {
        dragPointer_ = -1;  // a drag begun while locked is no drag once unlocked
    }
    spraying_ = held;
    // Acts only when the emitter differs from what is wanted, so `play` is not called again on
    // each held frame.
    if (!nozzle || nozzle->isEmitting() == held) return;
    // Let go, the water already out still flies on and lands.
    if (held) {
        nozzle->setLooping(true);
        nozzle->play();
    } else {
        nozzle->stop();
    }
}

void WaterTurret::followDrag() {
    const md::UiSystem* ui = md::UiSystem::of(engine());
    // At least 1, as the drag divides by it.
    const float height = static_cast<float>(std::max(platform().screenHeight(), 1));
    for (const md::Pointer& p : input().pointers()) {
        if (dragPointer_ < 0 && p.wentDown && !(ui && ui->receiverAt(p.position))) {
            // A press on the on-screen controls is theirs, not a drag.
            dragPointer_ = p.id;
            // Starting from the press point makes the first movement zero, so the turret does not
            // jump.
            dragFrom_ = p.position;
        }
        if (p.id != dragPointer_) continue;
        const md::Vec2 moved = p.position - dragFrom_;
        // Both directions divide by the height: 270 pixels on a 1080-pixel screen is a quarter of
        // `dragRange`, 45 degrees at 180.
        dragFrom_ = p.position;
        // Screen y runs down: dragging up raises the barrel.
        aim(yaw_ + moved.x / height * dragRange, pitch_ - moved.y / height * dragRange);
        // Checked after the aim, so movement in the release frame still counts.
        if (p.wentUp || !p.held) dragPointer_ = -1;
    }
}

void WaterTurret::pose() {
    transform().setLocalEulerAngles({0, yaw_, 0});
    // Negated because `pitch_` is positive upwards, while a positive turn about x tips the barrel
    // down.
    if (barrel) barrel->transform().setLocalEulerAngles({-pitch_, 0, 0});
}

void WaterTurret::describe(nlohmann::json& out) const {
    out["yaw"] = yaw_;
    out["pitch"] = pitch_;
    out["spraying"] = spraying_;
}

void WaterTurret::reflect(md::Reflector<WaterTurret>& r) {
    r.field<&WaterTurret::barrel>("barrel")
        .field<&WaterTurret::nozzle>("nozzle")
        .field<&WaterTurret::yawLimit>("yawLimit")
        .field<&WaterTurret::pitchMin>("pitchMin")
        .field<&WaterTurret::pitchMax>("pitchMax")
        .field<&WaterTurret::turnSpeed>("turnSpeed")
        .field<&WaterTurret::dragRange>("dragRange")
        .field<&WaterTurret::turnAxis>("turnAxis")
        .field<&WaterTurret::pitchAxis>("pitchAxis")
        .field<&WaterTurret::sprayAxis>("sprayAxis")
        .field<&WaterTurret::sprayKey>("sprayKey")
        .field<&WaterTurret::playerControls>("playerControls")
        .op<&WaterTurret::startSpray>("startSpray")
        .op<&WaterTurret::stopSpray>("stopSpray")
        .op<&WaterTurret::setPlayerControls>("setPlayerControls");
}

}  // namespace pkg
