#pragma once
// Something the UI advances at step 6 of the frame (a cross-fade, a panel's tween). It asks the
// UI system to advance it once it starts, and says when it is done; nothing idle costs a thing.
namespace md {

class UiAnimated {
public:
    virtual ~UiAnimated() = default;
    // Advances by this frame's scaled and unscaled time; returns false once finished.
    virtual bool advanceUiAnimation(float deltaTime, float unscaledDeltaTime) = 0;
};

}  // namespace md
