#pragma once
// The sound of a Vehicle: its engine, pitched by the revs and louder under load, and its tyres,
// squealing as they slip. It drives two AudioSources (looping clips, normally on child objects:
// an engine loop and a squeal) and reads the Vehicle and the RaycastVehicle on its own object.
//
//   {"type": "VehicleAudio", "engineSound": "EngineSound", "tyreSound": "TyreSound"}
//
// Pitch goes from `idlePitch` at the idle revs to `redlinePitch` at the redline. Load is the
// accelerator, eased over `loadEase` seconds: volume goes from `idleVolume` to `loadVolume`.
// Slip is the worst wheel's: how far it is from full grip, or how far the body slides sideways
// (the share of its speed across its heading), whichever is more; the squeal rises from nothing
// at `slipStart` to `squealVolume` at `slipFull`, and needs `squealSpeed` m/s to be heard.
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class RaycastVehicle;
}  // namespace md

namespace pkg {

class Vehicle;

class VehicleAudio : public md::Behaviour {
public:
    md::Handle<md::AudioSource> engineSound;
    md::Handle<md::AudioSource> tyreSound;
    float idlePitch = 0.8f;
    float redlinePitch = 2.4f;
    float idleVolume = 0.35f;
    float loadVolume = 0.8f;
    float loadEase = 0.15f;  // seconds
    float slipStart = 0.2f;
    float slipFull = 0.6f;
    float squealVolume = 0.7f;
    float squealSpeed = 3;  // metres per second

    // Now, for the dump and for tests.
    float load() const { return load_; }
    float slip() const { return slip_; }

    void awake() override;
    void lateUpdate() override;
    void describe(nlohmann::json& out) const override;
    static void reflect(md::Reflector<VehicleAudio>& r);

private:
    float wheelSlip() const;

    md::Handle<Vehicle> vehicle_;
    md::Handle<md::RaycastVehicle> chassis_;
    float load_ = 0;
    float slip_ = 0;
};

}  // namespace pkg
