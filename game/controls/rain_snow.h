#pragma once
// Keeps the heavy rain and the snow to the levels that have that weather: the effect objects are
// shared by the level scenes, and each switches itself off, when enabled, outside its own levels.
// Objects of any other name are left alone.
#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class ActivateDeactivateRainSnow : public md::Behaviour {
public:
    void onEnable() override;
};

}  // namespace game
