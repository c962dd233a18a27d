#pragma once
// Input for the frame. Devices (the window, the headless runner's timeline, tests) queue events
// at any time; `sample` (step 2 of the frame) applies them, so during the frame's scripts a key
// is held, went down this frame, or went up this frame. Also the device's acceleration in g, and
// the engine's named axes with keyboard bindings.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/keys.h"
#include "engine/math/vec.h"

namespace md {

class Input {
public:
    Input();

    // Feeding.
    void queueKey(Key key, bool down);
    void setAcceleration(Vec3 g) { acceleration_ = g; }
    void sample();
    void releaseAll();

    // Reading.
    bool key(Key k) const { return held_[index(k)]; }
    bool keyDown(Key k) const { return down_[index(k)]; }
    bool keyUp(Key k) const { return up_[index(k)]; }
    bool anyKeyDown() const;
    Vec3 acceleration() const { return acceleration_; }

    // Named axes: -1..1 from their keys ("Horizontal": A/D and the arrows, "Vertical": W/S and
    // the arrows, "Jump": Space). Content may define more.
    struct Axis {
        std::string name;
        std::vector<Key> positive;
        std::vector<Key> negative;
    };
    void defineAxis(Axis axis);
    bool hasAxis(std::string_view name) const { return findAxis(name) != nullptr; }
    float axis(std::string_view name) const;
    // A named button: held, or went down this frame, when any of its positive keys does.
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;

private:
    static size_t index(Key k) { return static_cast<size_t>(k); }
    const Axis* findAxis(std::string_view name) const;

    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::vector<KeyEvent> queued_;
    std::vector<Axis> axes_;
    Vec3 acceleration_{};  // no sensor reads zero
};

}  // namespace md
