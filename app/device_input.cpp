#include "app/device_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

bool pathEndsWith(const std::string& path, const std::string& name) {
    if (path == name) return true;
    return path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/';
}

}  // namespace

const std::array<const char*, 4> GamepadControls::kStartTargets = {
    "Level_Start/Panel_Anim/Start", "Level_Pause/Panel_Anim/Resume", "Level_Complete/Panel_Anim/Next", "Btn_Pause"};

GamepadControls::GamepadControls(md::Engine& engine)
    : engine_(engine), cross_(pkg::CrossInput::of(engine)), source_(cross_.newSource()) {}

void GamepadControls::feedAxis(const char* name, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    held_[name] = value;
    // Held again every frame: an on-screen control's return to neutral drops every hold.
    if (value != 0) cross_.holdAxis(name, source_, value);
    else cross_.releaseAxis(name, source_);
}

void GamepadControls::feedKey(md::GamepadButton button, md::Key key, const md::GamepadState& pad) {
    if (pad.held(button) != previous_.held(button)) engine_.input().queueKey(key, pad.held(button));
}

md::GameObject* GamepadControls::shownButton() const {
    md::UiSystem* ui = md::UiSystem::of(engine_);
    if (!ui) return nullptr;
    for (const char* target : kStartTargets) {
        md::GameObject* found = nullptr;
        engine_.eachActiveObject([&](md::GameObject& o) {
            if (pathEndsWith(o.path(), target)) found = &o;
            return found == nullptr;
        });
        auto* button = found ? found->get<md::Button>() : nullptr;
        if (!button || !button->isActiveAndEnabled() || !button->isInteractableHere()) continue;
        auto rect = ui->screenRect(*found);
        // Only a button the pointer would reach: not one under a panel.
        if (rect && ui->receiverAt(rect->center()) == found) return found;
    }
    return nullptr;
}

void GamepadControls::pressShownButton() {
    md::GameObject* button = shownButton();
    if (!button) return;
    touchAt_ = md::UiSystem::of(engine_)->screenRect(*button)->center();
    engine_.input().queueTouch(kTouchId, md::TouchPhase::Began, touchAt_);
    touchDown_ = true;
}

void GamepadControls::apply(const md::GamepadState& pad) {
    // The press of the frame before goes up now: a click, as a tap would be.
    if (touchDown_) {
        engine_.input().queueTouch(kTouchId, md::TouchPhase::Ended, touchAt_);
        touchDown_ = false;
    }
    feedAxis("Horizontal", pad.leftX);
    feedAxis("Accelerate", pad.rightTrigger);
    feedAxis("Brake", pad.leftTrigger);
    feedAxis("Vertical", pad.rightTrigger - pad.leftTrigger);
    feedAxis("TurretHorizontal", pad.rightX);
    feedAxis("TurretVertical", -pad.rightY);
    feedAxis("Spray", pad.held(md::GamepadButton::RightShoulder) ? 1.0f : 0.0f);
    using B = md::GamepadButton;
    using K = md::Key;
    feedKey(B::A, K::Space, pad);
    feedKey(B::B, K::LeftShift, pad);
    feedKey(B::B, K::Backspace, pad);  // back, in the menus
    feedKey(B::X, K::L, pad);
    feedKey(B::Y, K::E, pad);
    feedKey(B::RightShoulder, K::Return, pad);
    feedKey(B::Back, K::Escape, pad);
    feedKey(B::DpadLeft, K::Left, pad);
    feedKey(B::DpadRight, K::Right, pad);
    feedKey(B::DpadUp, K::Up, pad);
    feedKey(B::DpadDown, K::Down, pad);
    if (pad.held(B::Start) && !previous_.held(B::Start)) pressShownButton();
    previous_ = pad;
}

void TiltStandIn::apply(md::Input& input, const md::GamepadState& pad, float dt) {
    float steer = pad.leftX;
    bool left = input.key(md::Key::A) || input.key(md::Key::Left);
    bool right = input.key(md::Key::D) || input.key(md::Key::Right);
    if (steer == 0 && left != right) steer = left ? -1.0f : 1.0f;
    const float target = steer * kFullLean;
    if (target == lean_ && lean_ == 0) return;
    const float step = kLeanRate * std::max(dt, 0.0f);
    lean_ = target > lean_ ? std::min(lean_ + step, target) : std::max(lean_ - step, target);
    // Lying face up, rolled by the lean: gravity stays one g long.
    input.setAcceleration({lean_, 0, -std::sqrt(1 - lean_ * lean_)});
}

}  // namespace app
