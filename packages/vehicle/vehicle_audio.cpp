/*
 * Sets the pitch and volume of an engine source and the volume of a tyre source every frame, from
 * the vehicle's revs, accelerator and slip. awake finds the vehicle and chassis, and lateUpdate
 * eases the load, voices the engine, then measures slip for the squeal.
 */
#include "packages/vehicle/vehicle_audio.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicle/vehicle.h"

namespace pkg {

void VehicleAudio::reflect(md::Reflector<VehicleAudio>& r) {
    r.field<&VehicleAudio::engineSound>("engineSound")
        .field<&VehicleAudio::tyreSound>("tyreSound")
        .field<&VehicleAudio::idlePitch>("idlePitch")
        .field<&VehicleAudio::redlinePitch>("redlinePitch")
        .field<&VehicleAudio::idleVolume>("idleVolume")
        .field<&VehicleAudio::loadVolume>("loadVolume")
        .field<&VehicleAudio::loadEase>("loadEase")
        .field<&VehicleAudio::slipStart>("slipStart")
        .field<&VehicleAudio::slipFull>("slipFull")
        .field<&VehicleAudio::squealVolume>("squealVolume")
        .field<&VehicleAudio::squealSpeed>("squealSpeed");
}

// Without a Vehicle, lateUpdate does nothing; without a chassis, slip stays 0.
void VehicleAudio::awake() {
    vehicle_ = md::Handle<Vehicle>(gameObject().get<Vehicle>());
    chassis_ = md::Handle<md::RaycastVehicle>(gameObject().get<md::RaycastVehicle>());
}

// A skid value of 1 is full grip and 0 a full slide, so it is inverted. Wheels in the air are
// ignored.
float VehicleAudio::wheelSlip() const {
    float worst = 0;
    if (chassis_)
        for (int i = 0; i < chassis_->wheelCount(); ++i) {
            md::WheelState w = chassis_->wheel(i);
            if (w.grounded) worst = std::max(worst, 1 - std::clamp(w.skid, 0.0f, 1.0f));
        }
    if (const md::Rigidbody* body = vehicle_ ? vehicle_->body() : nullptr) {
        md::Vec3 v = body->velocity();
        float speed = v.length();
        bool grounded = chassis_ && chassis_->groundedWheelCount() > 0;
        // Moving at 10 m/s with 3 m/s of it sideways gives 0.3. The speed floor avoids dividing by
        // almost nothing.
        if (grounded && speed > 0.1f) worst = std::max(worst, std::abs(md::dot(v, transform().right())) / speed);
    }
    return worst;
}

void VehicleAudio::lateUpdate() {
    if (!vehicle_) return;
    const float dt = time().deltaTime();
    // Eased, so a tapped pedal does not click the volume.
    const float ease = loadEase > 0 ? std::min(1.0f, dt / loadEase) : 1.0f;
    // Capping the step at 1 keeps a long frame from overshooting the pedal.
    load_ += (std::clamp(vehicle_->accel(), 0.0f, 1.0f) - load_) * ease;

    if (md::AudioSource* engine = engineSound.get()) {
        // The floor of 1 avoids dividing by zero when idle and redline are equal.
        float span = std::max(vehicle_->redlineRpm - vehicle_->idleRpm, 1.0f);
        float revs = std::clamp((vehicle_->rpm() - vehicle_->idleRpm) / span, 0.0f, 1.0f);
        engine->pitch = idlePitch + (redlinePitch - idlePitch) * revs;
        engine->volume = idleVolume + (loadVolume - idleVolume) * load_;
    }
    // Measured even without a tyre source, so slip() stays current.
    slip_ = wheelSlip();
    if (md::AudioSource* tyres = tyreSound.get()) {
        // With the defaults, slip 0.4 gives a share of 0.5 and volume 0.35. If slipFull is not
        // above slipStart, the squeal switches fully on at slipStart.
        float share =
            slipFull > slipStart ? (slip_ - slipStart) / (slipFull - slipStart) : (slip_ >= slipStart ? 1.f : 0.f);
        bool moving = std::abs(vehicle_->speed()) >= squealSpeed;
        tyres->volume = moving ? squealVolume * std::clamp(share, 0.0f, 1.0f) : 0.0f;
    }
}

void VehicleAudio::describe(nlohmann::json& out) const {
    out["load"] = load_;
    out["slip"] = slip_;
}

}  // namespace pkg
