#pragma once
// Places the cut-scene rig at its spawn point each time the cut scene is switched on.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class Starting_Anim : public md::Behaviour {
public:
    md::Handle<md::GameObject> CutScene;
    md::Handle<md::GameObject> spawnPoint;

    void onEnable() override;

    static void reflect(md::Reflector<Starting_Anim>& r) {
        r.field<&Starting_Anim::CutScene>("CutScene")
            .field<&Starting_Anim::spawnPoint>("spawnPoint")
            .validate<&Starting_Anim::check>();
    }

private:
    std::string check() const;
};

}  // namespace game
