/*
 * Each script overwrites its object's world rotation every frame; without a camera to follow, the
 * last two leave it alone.
 */
#include "game/controls/orientation_keepers.h"

#include "engine/graphics/camera.h"

namespace game {

void ParticleIdenticalRotation::start() { _StartingAngles = transform().rotation(); }

// Done in lateUpdate to override turns the parent made in update.
void ParticleIdenticalRotation::lateUpdate() { transform().setRotation(_StartingAngles); }

void BillBoard::update() {
    if (md::Camera* camera = md::Camera::main(engine())) transform().setRotation(camera->transform().rotation());
}

void LookAtCamera::update() {
    if (CameraObj) transform().lookAt(CameraObj->transform().position(), md::Vec3::up());
}

}  // namespace game
