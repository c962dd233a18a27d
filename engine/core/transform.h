#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent, and the
// world placement worked out through the chain of parents.
#include <array>
#include <cstddef>
#include <cstdint>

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
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++changes_;
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        ++changes_;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        ++changes_;
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) {
        localRotation_ = Quat::euler(e);
        ++changes_;
    }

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
        ++changes_;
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
    friend class PoseStamp;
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
    // What a script's setPosition() touches, side by side in the object's first cache line.
    Vec3 localPosition_;
    uint32_t changes_ = 0;  // counts every change of the local placement or of the parent
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
};

// What a world placement was worked out from: each transform up the chain of parents and how
// often it had changed by then. While none has changed since and the chain is the same, the
// placement is the same to the bit, and a reader that looks at every object each step (the
// physics sync) need not work it out again.
class PoseStamp {
public:
    bool unchanged(const Transform& t) const {
        size_t depth = 0;
        for (const Transform* p = &t; p; p = p->parent_, ++depth)
            if (depth == depth_ || chain_[depth] != p || changes_[depth] != p->changes_) return false;
        return depth == depth_;
    }
    void take(const Transform& t) {
        depth_ = 0;
        for (const Transform* p = &t; p; p = p->parent_) {
            if (depth_ == kDeepest) {
                depth_ = 0;  // too deep to keep: never unchanged
                return;
            }
            chain_[depth_] = p;
            changes_[depth_++] = p->changes_;
        }
    }

private:
    static constexpr size_t kDeepest = 8;
    std::array<const Transform*, kDeepest> chain_{};
    std::array<uint32_t, kDeepest> changes_{};
    size_t depth_ = 0;  // 0: nothing taken
};

}  // namespace md
