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

void GamepadControls::feedAxis(const std::string& name, float value) {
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
    using B = md::GamepadButton;
    // The sticks and triggers first; a held button bound to the same axis adds to them.
    std::map<std::string, float> axes = {{"Horizontal", pad.leftX},
                                         {"Accelerate", pad.rightTrigger},
                                         {"Brake", pad.leftTrigger},
                                         {"Vertical", pad.rightTrigger - pad.leftTrigger},
                                         {"TurretHorizontal", pad.rightX},
                                         {"TurretVertical", -pad.rightY},
                                         {"LookHorizontal", pad.rightX},
                                         {"LookVertical", -pad.rightY},
                                         {"Spray", pad.held(B::RightShoulder) ? 1.0f : 0.0f}};
    // Read every frame: a binding the player changes holds from the next press on.
    const md::GamepadBindings& bindings = engine_.input().gamepadBindings();
    for (size_t i = 0; i < md::kGamepadButtons; ++i) {
        auto button = static_cast<B>(i);
        if (pad.held(button) != previous_.held(button)) {
            engine_.input().queueGamepadButton(button, pad.held(button));
            for (md::Key key : bindings.of(button).keys) feedKey(button, key, pad);
        }
        if (pad.held(button))
            for (const auto& held : bindings.of(button).axes) axes[held.axis] += held.value;
    }
    // An axis a binding held until now reads 0 once it is let go, so it is released.
    for (const auto& [name, value] : held_) axes.try_emplace(name, 0.0f);
    for (const auto& [name, value] : axes) feedAxis(name, value);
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
