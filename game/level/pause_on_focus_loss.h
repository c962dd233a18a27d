#pragma once
// Beside the HUD controller: when the window loses focus, or the app goes to the background,
// during play, the level pauses as the pause button pauses it (the pause panel opens), so the
// player comes back to a game that waited. Progress is already in the settings store by then.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class PauseOnFocusLoss : public md::Behaviour {
public:
    void update() override;
};

}  // namespace game
