#pragma once
// Reports a finished item (a fire put out, a target destroyed): counts it towards the level's
// score when asked to, and fires the level's item events. The scene wires these to the level
// manager; the reporter itself neither wins nor loses a level.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class ItemOnDead : public md::Behaviour {
public:
    bool increamentScore = false;
    int Items_Num = 0;
    // Every item, the last of the level's items, and the item that brings the score to Items_Num.
    md::CustomEvents ThisItem;
    md::CustomEvents AllItem;
    md::CustomEvents NoOfItems;

    void ItemDone();

    static void reflect(md::Reflector<ItemOnDead>& r) {
        r.field<&ItemOnDead::increamentScore>("increamentScore")
            .field<&ItemOnDead::Items_Num>("Items_Num")
            .field<&ItemOnDead::ThisItem>("ThisItem")
            .field<&ItemOnDead::AllItem>("AllItem")
            .field<&ItemOnDead::NoOfItems>("NoOfItems")
            .op<&ItemOnDead::ItemDone>("ItemDone");
    }
};

}  // namespace game
