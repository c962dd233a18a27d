#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent, and the
// world placement worked out through the chain of parents.
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace md {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { localRotation_ = Quat::euler(e); }

    // A top-level object's world placement is its local one: answered here, without a call, since
    // scripts read and write it every frame.
    Vec3 position() const {
        checkParentLink();
        return parent_ ? positionUnderParent() : localPosition_;
    }
    void setPosition(Vec3 world) {
        checkParentLink();
        if (parent_) setPositionUnderParent(world);
        else localPosition_ = world;
    }
    Quat rotation() const {
        checkParentLink();
        return parent_ ? rotationUnderParent() : localRotation_;
    }
    void setRotation(Quat world);
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    // position() and rotation() together, the same figures in one walk up the parents (each of
    // them alone walks the rest of the chain again at every level): for code that reads every
    // object of a scene each step.
    Pose pose() const {
        checkParentLink();
        return parent_ ? poseUnderParents() : Pose{localPosition_, localRotation_};
    }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    // Self: rotation = rotation * R(euler); World: rotation = R(euler) * rotation.
    void rotate(Vec3 euler, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void translate(Vec3 delta, Space space = Space::Self);
    // Turns forward towards `point`, with `worldUp` as up.
    void lookAt(Vec3 point, Vec3 worldUp = Vec3::up());

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

private:
    friend class GameObject;  // keeps `parent_` in step with the object's parent
    const Transform* parentTransform() const { return parent_; }
    Vec3 positionUnderParent() const;
    void setPositionUnderParent(Vec3 world);
    Quat rotationUnderParent() const;
    Pose poseUnderParents() const;
#ifdef NDEBUG
    void checkParentLink() const {}
#else
    // Stops a debug build where an object's parent was changed without GameObject::setParentLink.
    void checkParentLink() const;
#endif

    GameObject& owner_;
    const Transform* parent_ = nullptr;  // the parent object's transform; null at the top
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
};

}  // namespace md
