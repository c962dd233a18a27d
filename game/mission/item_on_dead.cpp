#include "game/mission/item_on_dead.h"

#include "game/level/game_manager.h"

namespace game {

void ItemOnDead::ItemDone() {
    // Both counts are tested on the score as it now stands, whether or not this item scored.
    if (GameManager* gm = GameManager::GM.get()) {
        if (increamentScore) gm->Score(1);
        if (gm->enemiesDefeated == gm->levelEnemies) AllItem.fire();
        if (gm->enemiesDefeated == Items_Num) NoOfItems.fire();
    }
    ThisItem.fire();
}

}  // namespace game
