#pragma once
// Progress shown to the player: the level buttons of the unlocked levels made pressable, the
// star rating for the level time, and a simple way for a scene to win.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class LevelChecker : public md::Behaviour {
public:
    std::vector<md::Handle<md::GameObject>> Levels;  // entry 0 is level 1

    void onEnable() override;

    static void reflect(md::Reflector<LevelChecker>& r) { r.field<&LevelChecker::Levels>("Levels"); }
};

class StarsCalculate : public md::Behaviour {
public:
    std::vector<md::Handle<md::GameObject>> Stars;
    int levelTime = 0;

    void onEnable() override;

    static void reflect(md::Reflector<StarsCalculate>& r) {
        r.field<&StarsCalculate::Stars>("Stars").state<&StarsCalculate::levelTime>("levelTime");
    }
};

class WaitToWin : public md::Behaviour {
public:
    void onEnable() override;

private:
    md::Routine Wait();
};

}  // namespace game
