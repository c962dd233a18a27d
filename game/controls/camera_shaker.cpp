/*
 * A timed routine and the per-frame update share ToShake and initPos. ShakeWait waits, records the
 * centre, seeds four noise walkers and raises the flag; update moves the object only while the
 * flag is up. ShakeCamera starts the same routine on the CameraShaker beside it, so both ways in
 * lead through one path.
 */
#include "game/controls/camera_shaker.h"

#include "engine/math/noise.h"
#include "game/common/player_settings.h"

namespace game {

SmoothNoise::SmoothNoise(float speed, md::Random& random) : speed_(speed) {
    const float x = random.value();
    seed_ = {x, random.value()};
}

float SmoothNoise::read(float deltaTime) {
    // The same step goes to both axes: speed 0.5 over 0.02 s moves the seed by 0.01 in x and in y.
    const float step = speed_ * deltaTime;
    seed_ = seed_ + md::Vec2{step, step};
    // Stretches noise of 0..1 to -1..1: 0.75 becomes 0.5.
    return 2 * md::perlinNoise(seed_.x, seed_.y) - 1;
}

void CameraShaker::start() { startRoutine("ShakeWait", ShakeWait()); }

md::Routine CameraShaker::ShakeWait() {
    co_await md::seconds(waitTime);
    // Read after the wait, so movement during the delay counts, and before ToShake lets update use
    // it.
    initPos = transform().position();
    noiseBigX = SmoothNoise(bigSpeed, random());
    noiseBigY = SmoothNoise(bigSpeed, random());
    noiseSmallX = SmoothNoise(smallSpeed, random());
    noiseSmallY = SmoothNoise(smallSpeed, random());
    ToShake = true;
    co_await md::seconds(ShakeTime);
    ToShake = false;
}

void CameraShaker::update() {
    // With reduced motion the shake runs its course unseen.
    if (!ToShake || reducedMotion(settings())) return;
    const float dt = time().deltaTime();
    const float bx = noiseBigX.read(dt);
    const float sx = noiseSmallX.read(dt);
    const float by = noiseBigY.read(dt);
    const float sy = noiseSmallY.read(dt);
    // Built from the fixed centre, not the current position, so offsets never add up. With radii 3
    // and 0.5 the reach is 3.5 on each axis.
    transform().setPosition(initPos +
                            md::Vec3{bx * bigRadius + sx * smallRadius, by * bigRadius + sy * smallRadius, 0});
}

void CameraShaker::reflect(md::Reflector<CameraShaker>& r) {
    r.state<&CameraShaker::initPos>("initPos")
        .field<&CameraShaker::bigRadius>("bigRadius")
        .field<&CameraShaker::bigSpeed>("bigSpeed")
        .field<&CameraShaker::smallRadius>("smallRadius")
        .field<&CameraShaker::smallSpeed>("smallSpeed")
        .field<&CameraShaker::waitTime>("waitTime")
        .field<&CameraShaker::ShakeTime>("ShakeTime")
        .state<&CameraShaker::ToShake>("ToShake")
        .op<&CameraShaker::ShakeWait>("ShakeWait");
}

void ShakeCamera::Shake() {
    if (auto* shaker = gameObject().get<CameraShaker>()) shaker->startRoutine("ShakeWait", shaker->ShakeWait());
    log().debug("Shake here");
}

}  // namespace game
