#pragma once
// A box, `size` metres along the object's own axes (scaled with the object). A static box is
// also the simplest piece of road, wall or ramp: place it, turn it, scale it.
#include "engine/physics/collider.h"

namespace md {

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

    ColliderShape shape() const override;
    static void reflect(Reflector<BoxCollider>& r);

private:
    Vec3 size_ = Vec3::one();
};

}  // namespace md
