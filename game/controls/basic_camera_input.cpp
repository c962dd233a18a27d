/*
 * Holds two independent behaviours: BasicCameraInput caches its camera in start() and feeds it at
 * physics steps, while Player moves its own object every frame.
 */
#include "game/controls/basic_camera_input.h"

#include "packages/crossinput/cross_input.h"
#include "packages/vehicle/chase_camera.h"

namespace game {

void BasicCameraInput::start() { cam = gameObject().get<pkg::ChaseCamera>(); }

void BasicCameraInput::fixedUpdate() {
    // Both names must be set: with only one filled in, neither look input is written.
    if (!cam || xInputAxis.empty() || yInputAxis.empty()) return;
    const pkg::CrossInput& cross = pkg::CrossInput::of(engine());
    cam->setLookX(cross.axis(xInputAxis));
    cam->setLookY(cross.axis(yInputAxis));
}

void BasicCameraInput::reflect(md::Reflector<BasicCameraInput>& r) {
    r.state<&BasicCameraInput::cam>("cam")
        .field<&BasicCameraInput::xInputAxis>("xInputAxis")
        .field<&BasicCameraInput::yInputAxis>("yInputAxis");
}

void Player::update() {
    const float dt = time().deltaTime();
    transform().rotate({0, input().axis("Horizontal") * turningSpeed * dt, 0}, md::Space::Self);
    // Runs after the turn, so the step follows the new heading. At full axis, speed 10 and a 0.02
    // s frame, it moves 0.2 m.
    transform().translate(md::Vec3::forward() * (input().axis("Vertical") * movementSpeed * dt), md::Space::Self);
}

}  // namespace game
