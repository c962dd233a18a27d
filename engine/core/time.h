#pragma once
// The engine's clocks. `deltaTime` is the real frame time (capped at 1/3 s) times the time scale;
// `time` is the sum of the deltaTimes; the unscaled clocks ignore the scale. Inside a fixed step,
// `deltaTime` is the fixed step length.
#include <cstdint>

namespace md {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // What the clocks stand at between frames, so that a replay can start a level on the same
    // clocks as the run it repeats (waits and fixed steps then land on the same frames).
    struct Snapshot {
        double time = 0;
        double unscaledTime = 0;
        double fixedAccumulator = 0;
        float timeScale = 1;
    };
    Snapshot snapshot() const { return {time_, unscaledTime_, fixedAccumulator_, timeScale_}; }

private:
    friend class Engine;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = kFixedDeltaTime;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace md
