#pragma once
// A capsule: a cylinder with half-sphere ends, `height` metres from end to end (the ends included)
// along one of the object's axes, `radius` metres thick.
#include <utility>

#include "engine/physics/collider.h"
#include "engine/registry/enum_traits.h"

namespace md {

enum class CapsuleDirection { X, Y, Z };

template <>
struct EnumTraits<CapsuleDirection> {
    static constexpr const char* typeName = "CapsuleDirection";
    static constexpr std::pair<const char*, CapsuleDirection> values[] = {
        {"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}};
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection d);

    ColliderShape shape() const override;
    static void reflect(Reflector<CapsuleCollider>& r);

private:
    float radius_ = 0.5f;
    float height_ = 2;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace md
