#pragma once
// A sphere of `radius` metres, scaled by the largest of the object's scale factors.
#include "engine/physics/collider.h"

namespace md {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape shape() const override;
    static void reflect(Reflector<SphereCollider>& r);

private:
    float radius_ = 0.5f;
};

}  // namespace md
