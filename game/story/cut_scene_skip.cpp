#include "game/story/cut_scene_skip.h"

#include "engine/input/input.h"

namespace game {

void CutScene_Skip::update() {
    if (input().keyDown(md::Key::Return) && holderShown()) Btn_Skip();
}

void CutScene_Skip::Btn_Skip() { FadeObj->setActive(true); }

bool CutScene_Skip::holderShown() const {
    // A fade object at the top of the scene is held by the scene itself, which is always shown.
    const md::GameObject* holder = FadeObj->parent();
    return holder == nullptr || holder->activeInHierarchy();
}

std::string CutScene_Skip::check() const {
    return FadeObj ? "" : "FadeObj is empty; name the object whose activation ends the cut scene";
}

}  // namespace game
