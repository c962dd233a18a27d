#pragma once
// Beside the HUD controller: the "REPLAY" mark shown while the level plays a recorded run again,
// and the complete panel's "Watch replay" button, shown while the run can be watched (the runner
// records every level run and says so through the platform).
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class ReplayControls : public md::Behaviour {
public:
    md::Handle<md::GameObject> replayMark;
    md::Handle<md::GameObject> watchButton;

    void start() override;
    void watchReplay();

    static void reflect(md::Reflector<ReplayControls>& r) {
        r.field<&ReplayControls::replayMark>("replayMark")
            .field<&ReplayControls::watchButton>("watchButton")
            .op<&ReplayControls::watchReplay>("watchReplay");
    }
};

}  // namespace game
