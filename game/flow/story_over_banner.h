#pragma once
// On the main menu: once the player has won the last level (the stored "LevelsUnlocked" has gone
// past it), shows the banner that says the story is over, each time the menu opens. Nothing is
// locked by it: every level stays on the level selection.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class StoryOverBanner : public md::Behaviour {
public:
    md::Handle<md::GameObject> banner;
    int lastLevel = 10;

    void onEnable() override;

    static void reflect(md::Reflector<StoryOverBanner>& r);
};

}  // namespace game
