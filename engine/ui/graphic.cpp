/*
 * Drives the drawn-opacity multiplier and its cross-fade. Starting a fade stores its ends and
 * start time and queues the graphic with the UI system; each animation step then works the value
 * out from the clock. The step returns false once no fade is running.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

namespace md {

Graphic::~Graphic() = default;

void Graphic::setDrawnAlpha(float alpha) {
    drawnAlpha_ = std::clamp(alpha, 0.0f, 1.0f);
    fade_.running = false;
}

void Graphic::crossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    target = std::clamp(target, 0.0f, 1.0f);
    UiSystem* ui = UiSystem::of(engine());
    if (duration <= 0 || !ui) {
        setDrawnAlpha(target);
        return;
    }
    fade_ = {drawnAlpha_, target, duration, 0, ignoreTimeScale, true};
    // Read after fade_ is replaced, because clockNow picks its clock by fade_.unscaled.
    fade_.start = clockNow();
    // A fade replaced while still queued must not be queued a second time.
    if (!queued_) {
        queued_ = true;
        ui->startAnimation(*this);
    }
}

double Graphic::clockNow() const {
    const Time& t = engine().time();
    return fade_.unscaled ? t.unscaledTime() : t.time();
}

bool Graphic::advanceUiAnimation(float, float) {
    if (fade_.running) {
        // From the clocks rather than summed steps, with the waits' tolerance, so the fade lands
        // on its end in the frame its duration is up.
        double elapsed = clockNow() - fade_.start;
        if (elapsed + 1e-6 >= fade_.duration) {
            drawnAlpha_ = fade_.to;
            fade_.running = false;
        } else {
            // From 1 to 0 over 2 s, 0.5 s elapsed gives k = 0.25 and a value of 0.75.
            float k = static_cast<float>(elapsed / fade_.duration);
            drawnAlpha_ = fade_.from + (fade_.to - fade_.from) * std::max(k, 0.0f);
        }
    }
    queued_ = fade_.running;
    return queued_;
}

void Graphic::describe(nlohmann::json& out) const {
    out["opacity"] = drawnAlpha_;
    if (fade_.running) out["crossFadingTo"] = fade_.to;
}

}  // namespace md
