#pragma once
// The missile attack of a level: the launch point tells the level manager where missiles leave
// from, and the launcher fires one through the HUD every 4 to 6 s for as long as it is active.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class UIController;

class MMBombInitializer : public md::Behaviour {
public:
    md::Handle<UIController> _uicontroller;
    float _f_waitForLaunchNewBomb = 0;

    void start() override;
    md::Routine FireAMissile();

    static void reflect(md::Reflector<MMBombInitializer>& r);
};

// Hands its launch point to the level manager at the first frame, so a level can move the
// launcher without touching the level manager's own values.
class MissilePlaceInformer : public md::Behaviour {
public:
    md::Handle<md::GameObject> _go_Rocket_1;

    void start() override;

    static void reflect(md::Reflector<MissilePlaceInformer>& r) {
        r.field<&MissilePlaceInformer::_go_Rocket_1>("_go_Rocket_1").required();
    }
};

}  // namespace game
