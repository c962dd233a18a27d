#pragma once
// Beside a Clay_Shader on a camera: the clay look is the player's choice. The effect is on exactly
// while the stored "ClayLook" is 1 (off unless chosen), checked every frame so that a change on
// the settings panel shows at once; on a device without image effects it stays off.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class ClayLookSwitch : public md::Behaviour {
public:
    void awake() override;
    void update() override;

    static void reflect(md::Reflector<ClayLookSwitch>& r);

private:
    void follow();
};

}  // namespace game
