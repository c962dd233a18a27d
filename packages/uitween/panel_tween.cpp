/*
 * Moves a panel between two poses by stepping progress_ towards 0 or 1. The calls that open or
 * close it set the goal in opened_ and register with the UI system, which then calls
 * advanceUiAnimation until that returns false. The authored pose is captured once, before anything
 * moves the panel, and showPose derives position and scale from progress_.
 */
#include "packages/uitween/panel_tween.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace pkg {

float PanelTween::eased(PanelEasing e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case PanelEasing::Linear: return t;
        case PanelEasing::EaseIn: return t * t;
        case PanelEasing::EaseOut: return 1 - (1 - t) * (1 - t);
        case PanelEasing::EaseInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case PanelEasing::BackOut: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            // At t = 0.5, u is -0.5 and the result is about 1.088, already past the target.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

void PanelTween::takeOpenedPose() {
    // A second reading could take a closed or half-open pose for the opened one.
    if (posed_) return;
    posed_ = true;
    if (auto* rt = gameObject().get<md::RectTransform>()) openedPosition_ = rt->anchoredPosition;
    md::Vec3 s = transform().localScale();
    openedScale_ = {s.x, s.y};
    opened_ = startOpened;
    progress_ = startOpened ? 1.0f : 0.0f;
}

void PanelTween::awake() {
    if (posed_) return;
    takeOpenedPose();
    showPose();
}

void PanelTween::play() {
    bool fresh = !posed_;
    takeOpenedPose();
    // When play comes before awake, this puts the panel in its starting pose before the animation
    // takes over.
    if (fresh) showPose();
    opened_ = !opened_;
    md::UiSystem* ui = md::UiSystem::of(engine());
    if (duration <= 0 || !ui) {
        progress_ = opened_ ? 1.0f : 0.0f;
        showPose();
        return;
    }
    // While a run is queued, flipping opened_ is enough to turn it back; registering again is not
    // needed.
    if (!queued_) {
        queued_ = true;
        ui->startAnimation(*this);
    }
}

void PanelTween::open() {
    takeOpenedPose();
    if (!opened_) play();
}

void PanelTween::close() {
    takeOpenedPose();
    if (opened_) play();
}

bool PanelTween::advanceUiAnimation(float deltaTime, float unscaledDeltaTime) {
    float step = (ignoreTimeScale ? unscaledDeltaTime : deltaTime) / duration;
    float goal = opened_ ? 1.0f : 0.0f;
    // With a duration of 0.5 and a frame of 0.1 seconds, progress_ moves by 0.2. Closing retraces
    // the opening curve backwards, so a reversal causes no jump.
    progress_ = opened_ ? progress_ + step : progress_ - step;
    // Summed frame steps fall a hair short of the end: land on it.
    if (std::abs(progress_ - goal) < 1e-5f || (opened_ ? progress_ > goal : progress_ < goal)) progress_ = goal;
    showPose();
    queued_ = progress_ != goal;
    return queued_;
}

void PanelTween::showPose() {
    // The two ends are written as the poses themselves, not as interpolations that round.
    auto between = [this](md::Vec2 closed, md::Vec2 opened) {
        if (progress_ <= 0) return closed;
        if (progress_ >= 1) return opened;
        return closed + (opened - closed) * eased(easing, progress_);
    };
    if (auto* rt = gameObject().get<md::RectTransform>())
        rt->anchoredPosition = between(openedPosition_ + closedOffset, openedPosition_);
    md::Vec2 scale = between(closedScale, openedScale_);
    // Only x and y are tweened; z keeps its current value.
    md::Vec3 s = transform().localScale();
    transform().setLocalScale({scale.x, scale.y, s.z});
}

void PanelTween::describe(nlohmann::json& out) const {
    out["opened"] = opened_;
    out["progress"] = progress_;
}

}  // namespace pkg
