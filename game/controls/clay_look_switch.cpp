#include "game/controls/clay_look_switch.h"

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings.h"
#include "game/common/player_settings.h"
#include "game/controls/clay_shader.h"

namespace game {

// Before the effect's first frame, so a look the player has not chosen is never drawn.
void ClayLookSwitch::awake() { follow(); }

void ClayLookSwitch::update() { follow(); }

void ClayLookSwitch::follow() {
    auto* effect = gameObject().get<Clay_Shader>();
    const bool on = clayLook(settings()) && platform().supportsImageEffects();
    if (effect->enabled() != on) effect->setEnabled(on);
}

void ClayLookSwitch::reflect(md::Reflector<ClayLookSwitch>& r) { r.needs<Clay_Shader>(md::PartnerPlace::OwnObject); }

}  // namespace game
