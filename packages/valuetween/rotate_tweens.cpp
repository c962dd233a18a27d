#include "packages/valuetween/rotate_tweens.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace pkg {
namespace {

// Tweens end when their elapsed time is within this of the duration (sums of frame times).
constexpr double kTolerance = 1e-6;

float& angleOn(md::Vec3& e, Axis axis) {
    switch (axis) {
        case Axis::X: return e.x;
        case Axis::Y: return e.y;
        case Axis::Z: break;
    }
    return e.z;
}

// `from` moved by whole turns to within half a turn of `to`, so the tween turns the short way.
float nearTo(float from, float to) {
    float d = from - to;
    d -= 360.0f * std::floor((d + 180.0f) / 360.0f);
    return to + d;
}

}  // namespace

md::Vec3& RotateTweens::angles() {
    md::Quat now = transform().localRotation();
    if (!synced_ || !(now == written_)) {
        euler_ = transform().localEulerAngles();
        written_ = now;
        synced_ = true;
    }
    return euler_;
}

void RotateTweens::write() {
    transform().setLocalEulerAngles(euler_);
    written_ = transform().localRotation();
}

void RotateTweens::start(Axis axis, float degrees, float seconds, Ease curve) {
    float& angle = angleOn(angles(), axis);
    Tween& t = tweens_[static_cast<int>(axis)];
    if (!(seconds > 0)) {
        t.active = false;
        angle = degrees;
        write();
        return;
    }
    angle = nearTo(angle, degrees);  // the same orientation, written as the tween counts
    t = Tween{true, angle, degrees, seconds, 0, curve, engine().time().frameCount()};
    if (!enabled()) setEnabled(true);
}

void RotateTweens::cancel() {
    for (Tween& t : tweens_) t.active = false;
}

bool RotateTweens::running() const {
    for (const Tween& t : tweens_)
        if (t.active) return true;
    return false;
}

void RotateTweens::update() {
    const md::Time& time = engine().time();
    md::Vec3& e = angles();
    bool moved = false;
    for (int i = 0; i < 3; ++i) {
        Tween& t = tweens_[i];
        // A tween counts from the end of the frame it was asked for in.
        if (!t.active || t.startFrame == time.frameCount()) continue;
        t.elapsed += time.deltaTime();
        bool done = t.elapsed + kTolerance >= t.duration;
        // The last step writes the target itself: from + (to - from) x 1 can miss it by a rounding.
        angleOn(e, static_cast<Axis>(i)) =
            done ? t.to : t.from + (t.to - t.from) * ease(t.curve, static_cast<float>(t.elapsed / t.duration));
        if (done) t.active = false;
        moved = true;
    }
    if (moved) write();
    if (!running()) setEnabled(false);
}

void RotateTweens::describe(nlohmann::json& out) const {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 3; ++i) {
        const Tween& t = tweens_[i];
        if (!t.active) continue;
        list.push_back({{"axis", axisName(static_cast<Axis>(i))},
                        {"from", t.from},
                        {"to", t.to},
                        {"elapsed", t.elapsed},
                        {"duration", t.duration}});
    }
    out["tweens"] = std::move(list);
}

}  // namespace pkg
