#pragma once
// Ends a stretch of cut scene when a clip's animation event calls `AnimEnd`: switches two object
// lists, activation first.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class CutSceneAnim : public md::Behaviour {
public:
    std::vector<md::Handle<md::GameObject>> ObjectToactivate;
    std::vector<md::Handle<md::GameObject>> ObjectToDeactivate;

    void AnimEnd();

    static void reflect(md::Reflector<CutSceneAnim>& r) {
        r.field<&CutSceneAnim::ObjectToactivate>("ObjectToactivate")
            .field<&CutSceneAnim::ObjectToDeactivate>("ObjectToDeactivate")
            .op<&CutSceneAnim::AnimEnd>("AnimEnd");
    }
};

}  // namespace game
