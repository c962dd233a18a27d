#pragma once
// Menus and panels a keyboard or game controller can drive: the buttons a finger could press now
// (shown, interactable, not covered) take the focus in turn. The arrow keys (a controller's d-pad)
// move it to the nearest button that way, Return or Space (A) presses the focused one through the
// normal hit test (not while the settings panel waits for a binding's key or button), and
// Backspace (B) presses the first of `backButtons` that is showing. The
// mouse over a button focuses it too, so hovering shows the same look: the focused button's image
// is lit. In a level it keeps out of the way while the game is played (the arrows steer then),
// and drives the start, pause, complete and fail panels.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vec.h"
#include "engine/registry/registry.h"

namespace md {
class Image;
}

namespace game {

class MenuNavigator : public md::Behaviour {
public:
    // The touch a press goes down with; far from the ids fingers and the controller's Start get.
    static constexpr int kTouchId = (1 << 20) + 1;

    std::vector<md::Handle<md::GameObject>> backButtons;

    void update() override;
    void onDisable() override;

    md::GameObject* focused() const { return focused_.get(); }

    static void reflect(md::Reflector<MenuNavigator>& r) {
        r.field<&MenuNavigator::backButtons>("backButtons").state<&MenuNavigator::focused_>("focused");
    }

private:
    bool active() const;
    std::vector<md::GameObject*> pressable() const;
    bool isPressable(md::GameObject& o) const;
    bool menuInputThisFrame() const;
    bool reachable(md::GameObject& o) const;
    void focus(md::GameObject* o);
    void move(const std::vector<md::GameObject*>& buttons, md::Vec2 direction);
    void press(md::GameObject& o);

    md::Handle<md::GameObject> focused_;
    md::Handle<md::Image> lit_;
    md::Color litFrom_;
    md::Vec2 mouse_;
    bool touchDown_ = false;
    md::Vec2 touchAt_;
};

}  // namespace game
