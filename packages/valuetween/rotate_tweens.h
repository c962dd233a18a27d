#pragma once
// The rotate-to tweens running on one object, at most one per axis. ValueTween adds it to the
// object with the first tween; it advances in its update by the frame's scaled time and switches
// itself off when no tween is left, so an idle object costs nothing per frame.
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "packages/valuetween/value_tween.h"

namespace pkg {

class RotateTweens : public md::Component {
public:
    void start(Axis axis, float degrees, float seconds, Ease curve);
    void cancel();
    bool running() const;
    bool running(Axis axis) const { return tweens_[static_cast<int>(axis)].active; }

    void update() override;
    void describe(nlohmann::json& out) const override;

private:
    struct Tween {
        bool active = false;
        float from = 0;
        float to = 0;
        float duration = 0;
        double elapsed = 0;
        Ease curve = Ease::Linear;
        uint64_t startFrame = 0;
    };

    // The Euler angles the tweens work on. They are kept here rather than read back from the
    // rotation each frame, because reading back may give another triple for the same rotation
    // (pitch past 90 degrees), which would throw the other axes off; they are read again only
    // when something else has turned the object.
    md::Vec3& angles();
    void write();

    Tween tweens_[3];
    md::Vec3 euler_;
    md::Quat written_;
    bool synced_ = false;
};

}  // namespace pkg
