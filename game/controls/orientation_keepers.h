#pragma once
// Scripts that hold their object's orientation to something: the one it started with, the main
// camera's, or facing a camera object.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

// Keeps the world rotation its object started with while a moving, turning parent carries it
// along: an effect on a vehicle that should not turn with it.
class ParticleIdenticalRotation : public md::Behaviour {
public:
    md::Quat _StartingAngles;

    void start() override;
    void lateUpdate() override;

    static void reflect(md::Reflector<ParticleIdenticalRotation>& r) {
        r.state<&ParticleIdenticalRotation::_StartingAngles>("_StartingAngles");
    }
};

// Takes the main camera's rotation every frame, so a flat picture always faces the player.
class BillBoard : public md::Behaviour {
public:
    void update() override;
};

// Points its forward axis at a camera object every frame, with the world's up as up.
class LookAtCamera : public md::Behaviour {
public:
    md::Handle<md::GameObject> CameraObj;

    void update() override;

    static void reflect(md::Reflector<LookAtCamera>& r) { r.field<&LookAtCamera::CameraObj>("CameraObj"); }
};

}  // namespace game
