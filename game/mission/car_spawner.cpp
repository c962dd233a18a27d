#include "game/mission/car_spawner.h"

namespace game {

std::string CarSpawner::checkCars() const {
    if (Cars.empty()) return "Cars needs at least one vehicle template";
    for (size_t i = 0; i < Cars.size(); ++i)
        if (!Cars[i]) return "Cars[" + std::to_string(i) + "] names no template";
    if (currentIndex < 0 || currentIndex >= static_cast<int>(Cars.size()))
        return "currentIndex " + std::to_string(currentIndex) + " lies outside Cars (" + std::to_string(Cars.size()) +
               " entries)";
    return "";
}

// Re-enabling starts the cycle afresh: a vehicle at once, then one every interval.
void CarSpawner::onEnable() { startRoutine("instantiateCar", instantiateCar()); }

md::Routine CarSpawner::instantiateCar() {
    for (;;) {
        releaseNext();
        co_await md::seconds(kReleaseInterval);
    }
}

void CarSpawner::releaseNext() {
    // A spawner built in code skips the scene's checks; a bad list must not take the level down.
    if (std::string problem = checkCars(); !problem.empty()) {
        log().warning("CarSpawner on " + gameObject().path() + ": " + problem);
        return;
    }
    engine().instantiate(Cars[static_cast<size_t>(currentIndex)]);  // at the template's own placement
    if (++currentIndex >= static_cast<int>(Cars.size())) currentIndex = 0;
}

}  // namespace game
