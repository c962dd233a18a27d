#pragma once
// Hides the HUD canvas and the mouse cursor with C and shows them again with V, for clean
// screenshots and videos. Hidden means nearly transparent (opacity 0.001, not 0): the canvas stays
// enabled and its controls keep taking touches and clicks. V and C held together end hidden. A
// cursor it hid comes back when it goes (the level is left), since no other scene can show it again.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace md {
class Canvas;
class CanvasGroup;
}  // namespace md

namespace game {

class ShowHideMouse : public md::Behaviour {
public:
    md::Handle<md::Canvas> _Canvas;

    void start() override;
    void update() override;
    void onDisable() override;
    void _ShowCanvasLocal();
    void _HideCanvasLocal();

    static void reflect(md::Reflector<ShowHideMouse>& r);

private:
    md::Handle<md::CanvasGroup> group_;
    bool hidCursor_ = false;
};

}  // namespace game
