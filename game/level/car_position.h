#pragma once
// The player's vehicle's respawn point: where it stood at its first frame, then the last
// checkpoint taken.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class Car_Position : public md::Behaviour {
public:
    md::Vec3 CarPosition;
    md::Vec3 CarRotation;  // Euler angles, each in (-180, 180]

    void start() override;
    void UpdatePosition(md::GameObject* triggerPos);
    void SetPosition();
    // Each angle brought into (-180, 180]: 350 gives -10, 180 stays 180, 540 gives 180.
    static md::Vec3 WrapAngle(md::Vec3 angle);

    static void reflect(md::Reflector<Car_Position>& r) {
        r.state<&Car_Position::CarPosition>("CarPosition")
            .state<&Car_Position::CarRotation>("CarRotation")
            .op<&Car_Position::UpdatePosition>("UpdatePosition")
            .op<&Car_Position::SetPosition>("SetPosition");
    }
};

}  // namespace game
