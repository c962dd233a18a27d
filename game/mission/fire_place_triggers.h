#pragma once
// A fire volume: the player who drives in fails the level with "You Are In a Fire". The level
// time stops first, and the in-level HUD stays shown under the fail panel. The player's root
// object is retagged "Untagged", so no relay that looks for the player's tag (a second fire on
// the way) reacts to it again.
#include "game/mission/tag_relay.h"

namespace md {
class Collider;
}

namespace game {

class FirePlaceTriggers : public TagRelay {
public:
    void onTriggerEnter(md::Collider& other) override;
    void onTriggerExit(md::Collider& other) override;

    static void reflect(md::Reflector<FirePlaceTriggers>& r) { reflectRelay(r); }
};

}  // namespace game
