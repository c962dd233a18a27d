/*
 * Drives the flash from one number, the age: Taken resets it to 0, update advances it, and opacity
 * maps it to the alpha that apply gives the banner. Another Taken during a flash starts it over.
 */
#include "packages/hud/checkpoint_flash.h"

#include <algorithm>
#include <cmath>

namespace pkg {

void CheckpointFlash::start() {
    // A Taken that came before start has already shown the banner, so it is left on.
    if (age_ < 0 && banner) banner->setActive(false);
}

void CheckpointFlash::Taken() {
    ++count_;
    age_ = 0;
    if (label) {
        std::string text = word + " " + std::to_string(count_);
        if (total > 0) text += " / " + std::to_string(total);
        label->setText(text);
    }
    apply();
}

float CheckpointFlash::opacity() const {
    if (age_ < 0) return 0;
    // One blink lasts 0.2 s, bright for the first half: age 0.25 leaves 0.05 and gives 1, age 0.35
    // leaves 0.15 and gives 0.25.
    if (age_ < kBlinkSeconds) return std::fmod(age_, kBlinkSeconds / 3) < kBlinkSeconds / 6 ? 1.0f : 0.25f;
    if (age_ < kBlinkSeconds + kHoldSeconds) return 1;
    return std::max(0.0f, 1 - (age_ - kBlinkSeconds - kHoldSeconds) / kFadeSeconds);
}

void CheckpointFlash::update() {
    if (age_ < 0) return;
    age_ += time().deltaTime();
    apply();
}

void CheckpointFlash::apply() {
    if (!banner) return;
    float a = opacity();
    banner->setActive(a > 0);
    if (auto* group = banner->get<md::CanvasGroup>()) group->setAlpha(a);
}

void CheckpointFlash::describe(nlohmann::json& out) const {
    out["count"] = count_;
    out["opacity"] = opacity();
}

}  // namespace pkg
