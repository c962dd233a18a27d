#pragma once
// Plays a panel's open/close tween at the end of the frame in which its object is enabled.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "packages/uitween/panel_tween.h"

namespace game {

class ActivateOnEnable : public md::Behaviour {
public:
    md::Handle<pkg::PanelTween> PanelTweenStart;

    void onEnable() override;

    static void reflect(md::Reflector<ActivateOnEnable>& r) {
        r.field<&ActivateOnEnable::PanelTweenStart>("PanelTweenStart");
    }

private:
    md::Routine StartAnim();
};

}  // namespace game
