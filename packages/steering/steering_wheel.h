#pragma once
// The on-screen steering wheel. A pointer or a finger pressed on it turns it by dragging round
// its pivot: the wheel follows the change of the pointer's angle about its centre, up to
// `maxAngle` degrees either way. Released, it returns to the centre at `returnSpeed` degrees a
// second of scaled time. It turns its own object (z angle, clockwise on screen for a right
// turn) so a renderer shows it turned, and reports angle / maxAngle, clamped to -1..1: positive
// is a right turn. Only the first pointer on it steers; others are ignored until it is free.
// With `followAxis` named, a wheel nobody holds also turns with that virtual axis (the keyboard's
// steering keys or a stick where the level steers with the wheel alone): towards axis x maxAngle
// at `followSpeed` degrees a second, back to the centre as above once the axis is let go.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/registry/registry.h"
#include "engine/ui/pointer_target.h"

namespace pkg {

class SteeringWheel : public md::PointerTarget {
public:
    float maxAngle = 200;
    float returnSpeed = 400;
    std::string followAxis;  // empty: the wheel turns only by dragging
    float followSpeed = 600;

    // The steering value, -1 (full left) .. 1 (full right).
    float value() const;
    float angle() const { return angle_; }
    bool held() const { return holder_ != kNobody; }

    void onPointerDown(const md::PointerEventData& e) override;
    void onPointerDrag(const md::PointerEventData& e) override;
    void onPointerUp(const md::PointerEventData& e, bool over) override;
    void update() override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<SteeringWheel>& r) {
        r.field<&SteeringWheel::maxAngle>("maxAngle")
            .field<&SteeringWheel::returnSpeed>("returnSpeed")
            .field<&SteeringWheel::followAxis>("followAxis")
            .field<&SteeringWheel::followSpeed>("followSpeed")
            .state<&SteeringWheel::angle_>("angle");
    }

private:
    static constexpr int kNobody = -1000000;
    // The pointer's angle about the wheel's centre, counter-clockwise in degrees; false when the
    // pointer sits on the centre, where the angle means nothing.
    bool pointerAngle(const md::PointerEventData& e, float& degrees) const;
    void showTurn();

    float angle_ = 0;  // degrees, positive to the right
    int holder_ = kNobody;
    float lastPointerAngle_ = 0;
    bool hasLastAngle_ = false;
};

}  // namespace pkg
