#include "game/flow/menu_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/flow/settings_panel.h"
#include "game/level/ui_controller.h"
#include "packages/crossinput/axis_touch_button.h"

namespace game {
namespace {

md::Color lit(md::Color c) {
    // Towards white, fully opaque: plain to see on every button colour the scenes use.
    return {c.r + (1 - c.r) * 0.35f, c.g + (1 - c.g) * 0.35f, c.b + (1 - c.b) * 0.35f, 1};
}

}  // namespace

bool MenuNavigator::active() const {
    if (!UIController::UC) return true;  // the menu scene
    const UIController& hud = *UIController::UC;
    // In play the arrow keys steer and Return skips; the panels take them otherwise.
    const bool playing = hud.Btn_Pause && hud.Btn_Pause->activeInHierarchy();
    const bool starting = hud.Level_Start && hud.Level_Start->activeInHierarchy();
    return !playing || starting;
}

bool MenuNavigator::reachable(md::GameObject& o) const {
    md::UiSystem* ui = md::UiSystem::of(engine());
    auto* button = o.get<md::Button>();
    if (!ui || !button || !button->isActiveAndEnabled() || !button->isInteractableHere()) return false;
    auto rect = ui->screenRect(o);
    return rect && ui->receiverAt(rect->center()) == &o;
}

std::vector<md::GameObject*> MenuNavigator::pressable() const {
    std::vector<md::GameObject*> out;
    for (md::Button* b : engine().findObjectsOfType<md::Button>()) {
        // The driving controls hold axes while pressed; they are not menu buttons.
        if (dynamic_cast<pkg::AxisTouchButton*>(b)) continue;
        if (reachable(b->gameObject())) out.push_back(&b->gameObject());
    }
    return out;
}

// The same answer as finding `o` in pressable(), without walking the scene.
bool MenuNavigator::isPressable(md::GameObject& o) const {
    if (!o.activeInHierarchy()) return false;
    const bool menuButton = std::any_of(o.components().begin(), o.components().end(), [](auto& c) {
        return dynamic_cast<md::Button*>(c.get()) && !dynamic_cast<pkg::AxisTouchButton*>(c.get());
    });
    return menuButton && reachable(o);
}

void MenuNavigator::focus(md::GameObject* o) {
    if (o == focused_.get()) return;
    if (lit_) lit_->color = litFrom_;
    lit_.reset();
    focused_ = o;
    if (!o) return;
    if (auto* image = o->get<md::Image>()) {
        lit_ = image;
        litFrom_ = image->color;
        image->color = lit(litFrom_);
    }
}

void MenuNavigator::onDisable() { focus(nullptr); }

void MenuNavigator::move(const std::vector<md::GameObject*>& buttons, md::Vec2 direction) {
    md::UiSystem* ui = md::UiSystem::of(engine());
    auto centre = [&](md::GameObject* o) { return ui->screenRect(*o)->center(); };
    if (!focused_) {
        // The first press focuses the top-left button.
        auto first = std::min_element(buttons.begin(), buttons.end(), [&](auto* a, auto* b) {
            md::Vec2 ca = centre(a), cb = centre(b);
            return std::abs(ca.y - cb.y) > 1 ? ca.y < cb.y : ca.x < cb.x;
        });
        focus(*first);
        return;
    }
    const md::Vec2 from = centre(focused_.get());
    md::GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (md::GameObject* o : buttons) {
        if (o == focused_.get()) continue;
        md::Vec2 d = centre(o) - from;
        float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1) continue;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        if (across > along) continue;  // more to the side than that way: not that way
        // Straight ahead wins over nearer but off to the side.
        float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = o;
    }
    if (best) focus(best);
}

void MenuNavigator::press(md::GameObject& o) {
    touchAt_ = md::UiSystem::of(engine())->screenRect(o)->center();
    input().queueTouch(kTouchId, md::TouchPhase::Began, touchAt_);
    touchDown_ = true;
}

bool MenuNavigator::menuInputThisFrame() const {
    const md::Input& in = input();
    for (md::Key key : {md::Key::Up, md::Key::Down, md::Key::Left, md::Key::Right, md::Key::Return, md::Key::Space,
                        md::Key::Backspace})
        if (in.keyDown(key)) return true;
    return in.gamepadButtonDown(md::GamepadButton::A) || !(in.mousePosition() == mouse_);
}

void MenuNavigator::update() {
    // A press goes up in the frame after it went down: a click, as a tap would be.
    if (touchDown_) {
        input().queueTouch(kTouchId, md::TouchPhase::Ended, touchAt_);
        touchDown_ = false;
    }
    if (!md::UiSystem::of(engine()) || !active()) return focus(nullptr);
    const md::Input& in = input();
    // Gathering the pressable buttons walks the whole scene and lays out the UI for each. In most
    // frames no menu key is down and the mouse holds still: then all there is to do is to drop a
    // focus that can no longer be pressed.
    if (!menuInputThisFrame()) {
        if (focused_ && !isPressable(*focused_)) focus(nullptr);
        return;
    }
    std::vector<md::GameObject*> buttons = pressable();
    if (focused_ && std::find(buttons.begin(), buttons.end(), focused_.get()) == buttons.end()) focus(nullptr);
    if (!(in.mousePosition() == mouse_)) {
        mouse_ = in.mousePosition();
        md::GameObject* under = md::UiSystem::of(engine())->receiverAt(mouse_);
        if (under && std::find(buttons.begin(), buttons.end(), under) != buttons.end()) focus(under);
    }
    if (buttons.empty()) return;
    // Screen y grows downwards.
    const std::pair<md::Key, md::Vec2> arrows[] = {
        {md::Key::Up, {0, -1}}, {md::Key::Down, {0, 1}}, {md::Key::Left, {-1, 0}}, {md::Key::Right, {1, 0}}};
    for (auto& [key, direction] : arrows)
        if (in.keyDown(key)) move(buttons, direction);
    // While a rebind waits for its key or button, that press is the binding's, not a click.
    for (auto* settingsPanel : engine().findObjectsOfType<SettingsPanel>())
        if (settingsPanel->takesPresses()) return;
    const bool pressed =
        in.keyDown(md::Key::Return) || in.keyDown(md::Key::Space) || in.gamepadButtonDown(md::GamepadButton::A);
    if (focused_ && pressed) press(*focused_);
    if (in.keyDown(md::Key::Backspace))
        for (auto& back : backButtons)
            if (back && reachable(*back)) {
                press(*back);
                break;
            }
}

}  // namespace game
