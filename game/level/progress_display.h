#pragma once
// Progress the player can see: each level button of the selection carries a badge with the stars
// earned and the best time (a lock picture while the level is locked), and the complete panel
// shows the best time beside this run's.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "engine/registry/template_ref.h"

namespace md {
class Text;
}

namespace game {

// Beside a `LevelChecker`, after it: each time the selection opens, every button of the checker's
// list gets a copy of `badge` (once) with its children "Star1".."Star3" (images, lit for the stars
// earned), "Best" (text) and "Lock" (shown while the button cannot be pressed) brought up to date.
class LevelBadges : public md::Behaviour {
public:
    md::TemplateRef badge;

    void onEnable() override;

    static void reflect(md::Reflector<LevelBadges>& r) { r.field<&LevelBadges::badge>("badge"); }

private:
    void fill(md::GameObject& button, int level);
};

// On a text of the complete panel: when the panel opens, the level's best time, marked when this
// run set it. The panel's own time text shows this run's.
class BestTimeText : public md::Behaviour {
public:
    void onEnable() override;
};

}  // namespace game
