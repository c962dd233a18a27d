#pragma once
// Shakes its object (a camera or a camera rig) for `ShakeTime` seconds, `waitTime` seconds after
// the shake is asked for: the object is held at its start position plus a wandering offset in the
// world's x and y, a large slow wobble plus a small fast tremor. One shake runs by itself at the
// first frame; `ShakeCamera.Shake` (bound to scene events) asks for more.
#include "engine/core/behaviour.h"
#include "engine/math/random.h"
#include "engine/registry/registry.h"

namespace game {

// A value in -1..1 that changes smoothly from read to read, faster for a higher speed: Perlin
// noise walked along a diagonal from a random seed. It advances by scaled time, so it stands
// still while the game is paused.
class SmoothNoise {
public:
    SmoothNoise() = default;
    SmoothNoise(float speed, md::Random& random);
    float read(float deltaTime);

private:
    md::Vec2 seed_;
    float speed_ = 0;
};

class CameraShaker : public md::Behaviour {
public:
    md::Vec3 initPos;  // the centre of the running shake
    float bigRadius = 3;
    float bigSpeed = 0.5f;
    float smallRadius = 0.5f;
    float smallSpeed = 2;
    SmoothNoise noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;
    float waitTime = 0;
    float ShakeTime = 0;
    bool ToShake = false;

    void start() override;
    void update() override;
    // One delayed shake. Runs may overlap: a later one recentres on where the object then is, and
    // the first to end stops the shaking for all.
    md::Routine ShakeWait();

    static void reflect(md::Reflector<CameraShaker>& r);
};

// Asks the CameraShaker on the same object for one more shake.
class ShakeCamera : public md::Behaviour {
public:
    void Shake();

    static void reflect(md::Reflector<ShakeCamera>& r) { r.op<&ShakeCamera::Shake>("Shake"); }
};

}  // namespace game
