#include "game/level/car_position.h"

#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "game/level/game_manager.h"

namespace game {

md::Vec3 Car_Position::WrapAngle(md::Vec3 angle) {
    auto wrap = [](float a) {
        float r = md::floatRemainder(a, 360);
        return r > 180 ? r - 360 : r;
    };
    return {wrap(angle.x), wrap(angle.y), wrap(angle.z)};
}

void Car_Position::start() {
    CarPosition = transform().position();
    CarRotation = WrapAngle(transform().eulerAngles());
}

void Car_Position::UpdatePosition(md::GameObject* triggerPos) {
    if (!triggerPos) return;
    CarPosition = triggerPos->transform().position();
    CarRotation = WrapAngle(triggerPos->transform().eulerAngles());
}

void Car_Position::SetPosition() {
    transform().setPosition(CarPosition);
    transform().setEulerAngles({CarRotation.x, CarRotation.y, 0});  // the roll is always cleared
    // Only the speed is stopped; the body's rotation speed is left as it was.
    if (GameManager::GM && GameManager::GM->PlayerCar)
        if (auto* body = GameManager::GM->PlayerCar->get<md::Rigidbody>()) body->setVelocity({});
}

}  // namespace game
