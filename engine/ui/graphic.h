#pragma once
// What the UI draws: a colour, whether it catches pointers, and a drawn-opacity multiplier kept
// apart from the colour. The multiplier can be cross-faded over a duration, in scaled time
// unless asked otherwise; the fade advances at the UI animation step of each frame and starts
// counting from the frame it was asked in, so a 2 s fade ends in the frame in which a 2 s wait
// begun at the same moment resumes. While the time scale is 0 a scaled fade stands still.
// A new cross-fade replaces a running one and starts from the current value; setting the
// multiplier directly also stops a running fade, so the value set is the value drawn.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/registry/registry.h"
#include "engine/ui/ui_animated.h"

namespace md {

class Graphic : public Component, public UiAnimated {
public:
    ~Graphic() override = 0;

    Color color;
    bool raycastTarget = true;  // catches pointers (and so covers what lies under it)

    float drawnAlpha() const { return drawnAlpha_; }
    void setDrawnAlpha(float alpha);
    void crossFadeAlpha(float target, float duration, bool ignoreTimeScale = false);
    bool crossFading() const { return fade_.running; }
    // Scene-event shorthands: cross-fade the multiplier to 1 or to 0 over `seconds` of scaled time.
    void fadeIn(float seconds) { crossFadeAlpha(1, seconds); }
    void fadeOut(float seconds) { crossFadeAlpha(0, seconds); }

    // Colour alpha times the drawn-opacity multiplier (canvas groups come on top).
    float ownOpacity() const { return color.a * drawnAlpha_; }

    void describe(nlohmann::json& out) const override;
    bool advanceUiAnimation(float deltaTime, float unscaledDeltaTime) override;

    static void reflect(Reflector<Graphic>& r) {
        r.field<&Graphic::color>("color")
            .field<&Graphic::raycastTarget>("raycastTarget")
            .op<&Graphic::setDrawnAlpha>("setDrawnAlpha")
            .op<&Graphic::fadeIn>("fadeIn")
            .op<&Graphic::fadeOut>("fadeOut");
    }

private:
    double clockNow() const;

    float drawnAlpha_ = 1;
    struct Fade {
        float from = 0, to = 0, duration = 0;
        double start = 0;
        bool unscaled = false;
        bool running = false;
    } fade_;
    bool queued_ = false;  // the UI system advances it
};

}  // namespace md
