/*
 * Polls two keys each frame and switches a canvas group's opacity and the cursor together, with a
 * flag recording that the cursor is still to be given back.
 */
#include "game/controls/show_hide_mouse.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace game {

void ShowHideMouse::start() {
    // Without a canvas the group stays null, and the keys switch only the cursor.
    if (_Canvas) group_ = &_Canvas->gameObject().addComponent<md::CanvasGroup>();
}

void ShowHideMouse::update() {
    // The order matters: C, tested last, overrides V within the frame.
    if (input().key(md::Key::V)) _ShowCanvasLocal();
    if (input().key(md::Key::C)) _HideCanvasLocal();
}

void ShowHideMouse::onDisable() {
    // The flag keeps this from showing a cursor that was hidden elsewhere.
    if (hidCursor_) platform().setCursorVisible(true);
    hidCursor_ = false;
}

void ShowHideMouse::_ShowCanvasLocal() {
    if (group_) group_->setAlpha(1);
    platform().setCursorVisible(true);
    hidCursor_ = false;
}

void ShowHideMouse::_HideCanvasLocal() {
    // Not 0: a fully transparent group would stop its controls catching pointers.
    if (group_) group_->setAlpha(0.001f);
    platform().setCursorVisible(false);
    hidCursor_ = true;
}

void ShowHideMouse::reflect(md::Reflector<ShowHideMouse>& r) {
    r.field<&ShowHideMouse::_Canvas>("_Canvas")
        .op<&ShowHideMouse::_ShowCanvasLocal>("_ShowCanvasLocal")
        .op<&ShowHideMouse::_HideCanvasLocal>("_HideCanvasLocal");
}

}  // namespace game
