#pragma once
// The traffic of a level: releases a copy of the next vehicle template every 8 s, cycling
// through the list, for as long as its object is active. The copies drive themselves (their
// movement is in the templates) and are never removed by the spawner. A scene whose spawner has
// no template, or a `currentIndex` outside the list, is refused when it loads.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"

namespace game {

class CarSpawner : public md::Behaviour {
public:
    static constexpr float kReleaseInterval = 8;

    std::vector<md::TemplateRef> Cars;
    int currentIndex = 0;

    void onEnable() override;
    // What is wrong with the list as the scene sets it ("" when nothing is).
    std::string checkCars() const;

    static void reflect(md::Reflector<CarSpawner>& r) {
        r.field<&CarSpawner::Cars>("Cars")
            .field<&CarSpawner::currentIndex>("currentIndex")
            .validate<&CarSpawner::checkCars>();
    }

private:
    md::Routine instantiateCar();
    void releaseNext();
};

}  // namespace game
